/*
 * Plays battle after battle through the game's own screens by queueing pointer touches. On each
 * frame Drive gives the input to the running battle, or else sends one queued touch, lets an idle
 * frame pass, or has Think run the current step. A tap does not itself move to the next step: the
 * step looks again later, sees whether the screen changed, and taps once more if it did not.
 * Advise follows the same steps but returns the gesture instead of sending it. A finished battle
 * passes through PlayBattle, which books the result and decides whether the campaign goes on.
 */
#include "app/CampaignPlayer.h"

#include <cmath>
#include <cstdio>

#include "battle/Main_Gameplay.h"
#include "battle/TheConstDefine.h"
#include "battle/TheGameConfig.h"
#include "battle/TheGameStatus.h"
#include "battle/TheIndexLevelManager.h"
#include "platform/core/AppContext.h"
#include "platform/core/Engine.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "screens/Main_LevelSelection.h"
#include "screens/Main_WorldSelection.h"
#include "screens/TheButtonLevel.h"
#include "screens/TheCamera.h"
#include "screens/TheWorldSelec.h"
#include "wallet/Screen_DailyGift.h"
#include "wallet/TheCoinAndGem.h"

using namespace platform;

namespace {

// A person glances at a new screen before tapping; the fade of every screen lasts half a second.
constexpr double kLookSeconds = 0.8;
// Gives the screen time to react before the next look; without it the same button could be tapped
// again while its first tap is still taking effect.
constexpr int kFramesAfterTouch = 20;
constexpr int kSwipeFrames = 8;
// Screens answer in well under this; longer means something is stuck.
constexpr double kStepTimeout = 60;
// Applies only to a campaign without a battle limit.
constexpr int kLossesToGiveUp = 3;

bool OnScene(const char* pName) { return Engine::Get().ActiveSceneName() == pName; }

Vec2 CentreOf(SceneObject& pObject) { return RectTransform::Of(pObject).ScreenCenter(); }

// Skips inactive buttons and returns null when no active one carries that level number.
TheButtonLevel* LevelButton(int pLevel) {
    for (SceneObject* o : Engine::Get().AllObjects()) {
        if (!o || !o->ActiveInHierarchy()) continue;
        if (TheButtonLevel* b = o->GetComponent<TheButtonLevel>(); b && b->m_iIndexLevel == pLevel) return b;
    }
    return nullptr;
}

// Falls back to the saved value on screens where no store object exists, and to 0 when there are
// no preferences either.
int StoredGems() {
    if (TheCoinAndGem* store = TheCoinAndGem::Instance) return store->GetGemUser();
    KeyValueStore* prefs = AppContext::Prefs();
    return prefs ? prefs->GetInt(TheCoinAndGem::KEY_GEM_USER, 0) : 0;
}

} // namespace

CampaignPlayer::CampaignPlayer(Options pOptions) : options_(pOptions) { stepSince_ = GameTime::Time(); }

std::vector<std::string> CampaignPlayer::TakeLines() { return std::exchange(lines_, {}); }

void CampaignPlayer::GoTo(Step pStep) {
    step_ = pStep;
    stepSince_ = GameTime::Time();
}

// Press and release are separate entries, so they reach the game in two successive frames.
void CampaignPlayer::Tap(Vec2 pAt) {
    touches_.push_back({true, true, false, pAt});
    touches_.push_back({false, false, true, pAt});
}

// Queues a press, seven moves and a release. From x 1560 to 360 the moves go in steps of 150, from
// 1410 to 510, and the release lands on 360.
void CampaignPlayer::Swipe(Vec2 pFrom, Vec2 pTo) {
    touches_.push_back({true, true, false, pFrom});
    for (int i = 1; i < kSwipeFrames; ++i) {
        const float t = static_cast<float>(i) / kSwipeFrames;
        touches_.push_back({false, true, false, pFrom + (pTo - pFrom) * t});
    }
    touches_.push_back({false, false, true, pTo});
}

void CampaignPlayer::Drive(RawInput& input) {
    if (step_ == Step::PlayBattle && battle_ && !battle_->Finished()) {
        battle_->Drive(input);
        if (battle_->Finished()) PlayBattle(); // record it the frame it ends
        return;
    }
    // The real pointer is silenced on every frame outside a battle, even an idle one, so that
    // nobody's mouse disturbs the steps.
    input.pointerDown = input.pointerUp = input.pointerHeld = false;
    input.backKeyDown = false;
    if (!touches_.empty()) {
        const Touch t = touches_.front();
        touches_.pop_front();
        input.pointerDown = t.down;
        input.pointerHeld = t.held;
        input.pointerUp = t.up;
        input.pointerX = t.at.x;
        input.pointerY = t.at.y;
        // The wait starts only when the whole gesture has been sent, so a swipe is never
        // interrupted halfway.
        if (touches_.empty()) idleFrames_ = kFramesAfterTouch;
        return;
    }
    if (idleFrames_ > 0) {
        --idleFrames_;
        return;
    }
    if (step_ == Step::Done) return;
    // A battle may well last longer than a minute and is exempt. Steps with a legitimate wait
    // restart stepSince_ themselves.
    if (step_ != Step::PlayBattle && GameTime::Time() - stepSince_ > kStepTimeout) {
        EndCampaign("the screens did not answer for a minute");
        return;
    }
    Think();
}

// Ignores the idle count and the step timeout, so the caller sets the pace. The queue is emptied
// on return, or Drive would send the same gesture again.
std::optional<CampaignPlayer::Gesture> CampaignPlayer::Advise() {
    if (step_ == Step::PlayBattle && battle_ && !battle_->Finished()) {
        std::optional<Vec2> at = battle_->Advise();
        if (battle_->Finished()) PlayBattle();
        if (!at) return std::nullopt;
        return Gesture{false, *at, *at};
    }
    if (touches_.empty() && step_ != Step::Done) Think();
    if (touches_.empty()) return std::nullopt;
    // A tap queues two touches and a swipe nine, so more than two means a swipe.
    Gesture g{touches_.size() > 2, touches_.front().at, touches_.back().at};
    touches_.clear();
    return g;
}

void CampaignPlayer::Think() {
    switch (step_) {
    case Step::WaitForWorlds: WaitForWorlds(); break;
    case Step::ChooseDifficulty: ChooseDifficulty(); break;
    case Step::ChooseWorld: ChooseWorld(); break;
    case Step::WaitForLevels: WaitForLevels(); break;
    case Step::ChooseLevel: ChooseLevel(); break;
    case Step::PlayBattle: PlayBattle(); break;
    case Step::AfterBattle: AfterBattle(); break;
    case Step::Done: break;
    }
}

// The clock restarts on every look until the screen is there, so kLookSeconds counts from its
// appearance and the step timeout does not run during the splash.
void CampaignPlayer::WaitForWorlds() {
    if (!OnScene(TheConstDefine::NAME_SCENE_WORLD_SELECTION) || !Main_WorldSelection::Instance) {
        stepSince_ = GameTime::Time(); // the splash and the menu take their time
        return;
    }
    // The day's first visit opens with the daily gift: take it, as a player would, and wait for
    // the popup to close by itself.
    if (SceneObject* gift = Main_WorldSelection::Instance->m_objScreenGiftDaily.Get(); gift && gift->ActiveInHierarchy()) {
        stepSince_ = GameTime::Time();
        auto* daily = gift->GetComponent<Screen_DailyGift>();
        // Until the gift may be taken there is no tap, only another look.
        if (daily && daily->m_bAllowGetGift && daily->M_bButton1) Tap(CentreOf(daily->M_bButton1->GameObject()));
        return;
    }
    if (GameTime::Time() - stepSince_ >= kLookSeconds) GoTo(Step::ChooseDifficulty);
}

// After a tap the step stays the same; the next look compares GAME_DIFFICULT with the wanted value
// to learn whether the tap worked. A negative wish accepts the current setting.
void CampaignPlayer::ChooseDifficulty() {
    Main_WorldSelection* screen = Main_WorldSelection::Instance;
    if (!screen) return GoTo(Step::WaitForWorlds);
    const int wanted = options_.difficulty;
    if (wanted < 0 || TheGameConfig::GAME_DIFFICULT == wanted) return GoTo(Step::ChooseWorld);
    if (wanted >= static_cast<int>(screen->m_arrButtonDiffcult.size()) || !screen->m_arrButtonDiffcult[wanted])
        return EndCampaign("world selection shows no button for that difficulty");
    Tap(CentreOf(screen->m_arrButtonDiffcult[wanted]->GameObject()));
}

// The arrival of level selection is the sign that the tap worked. While the screen object is
// missing the step just waits, and the timeout keeps running.
void CampaignPlayer::ChooseWorld() {
    if (OnScene(TheConstDefine::NAME_SCENE_LEVEL_SELECTION)) return GoTo(Step::WaitForLevels);
    Main_WorldSelection* screen = Main_WorldSelection::Instance;
    if (!screen) return;
    const int index = options_.world - 1;
    if (index < 0 || index >= static_cast<int>(screen->LIST_WORLD_SELECTION.size()) ||
        !screen->LIST_WORLD_SELECTION[index])
        return EndCampaign("world selection shows no world " + std::to_string(options_.world));
    TheWorldSelec* world = screen->LIST_WORLD_SELECTION[index].Get();
    if (!world->m_bUnlock) return EndCampaign("world " + std::to_string(options_.world) + " is locked");
    Tap(CentreOf(world->GameObject()));
}

void CampaignPlayer::WaitForLevels() {
    if (!OnScene(TheConstDefine::NAME_SCENE_LEVEL_SELECTION) || !Main_LevelSelection::Instance) {
        stepSince_ = GameTime::Time();
        return;
    }
    if (GameTime::Time() - stepSince_ >= kLookSeconds) GoTo(Step::ChooseLevel);
}

// Returns a level counted from 1, while StarOf takes an index from 0. With stars 3, 2, 0 the
// answer is level 3, provided it is open.
int CampaignPlayer::PickLevel() const {
    const std::vector<int>& stars = Main_LevelSelection::m_ListStart;
    const int count = static_cast<int>(stars.size());
    for (int level = 1; level <= count; ++level)
        if (Main_LevelSelection::IsLevelOpen(stars, level) && Main_LevelSelection::StarOf(stars, level - 1) == 0)
            return level;
    // Every open level is won: replay on from the one after the last, while battles are asked for.
    if (options_.battles == 0 || count == 0) return 0;
    // Wraps round at the end: of 15 levels, 4 is followed by 5 and 15 by 1. Before any battle
    // lastLevel_ is 0, which gives level 1.
    return lastLevel_ % count + 1;
}

void CampaignPlayer::ChooseLevel() {
    if (OnScene(TheConstDefine::NAME_SCENE_GAMEPLAY)) {
        // Each battle gets a fresh player, including one reopened by the restart button, which
        // also comes through here.
        battle_ = std::make_unique<AutoPlayer>();
        return GoTo(Step::PlayBattle);
    }
    Main_LevelSelection* screen = Main_LevelSelection::Instance;
    if (!screen) return GoTo(Step::WaitForLevels);
    const int level = PickLevel();
    if (level == 0) return EndCampaign("");
    TheButtonLevel* button = LevelButton(level);
    Camera* cam = Camera::Main();
    if (!button || !cam) return EndCampaign("level selection shows no button for level " + std::to_string(level));
    SceneObject* camera = screen->m_objCamera.Get();
    // The tap position is worked out from where the camera stands now, so a moving camera would
    // make it miss.
    if (TheCamera* glide = camera ? camera->GetComponent<TheCamera>() : nullptr; glide && glide->m_bMove) return;

    const Vec3 at = button->GetTransform().Position();
    const float camX = cam->GetTransform().Position().x;
    // Half the visible width in world units: a button farther than this from the camera's centre
    // is off the screen.
    const float halfWidth = static_cast<float>(kReferenceWidth) / cam->PixelsPerUnit() / 2;
    if (std::fabs(at.x - camX) > halfWidth) {
        // On the other page: a long swipe across the middle of the screen, away from that page.
        const Vec2 right{1560, 560}, left{360, 560};
        if (at.x > camX) Swipe(right, left);
        else Swipe(left, right);
        return;
    }
    Tap(cam->WorldToScreen(at));
}

// Reached from Drive and Advise on the frame the battle ends. It reads everything it needs from
// battle_ before releasing it.
void CampaignPlayer::PlayBattle() {
    if (!battle_) return GoTo(Step::ChooseLevel);
    if (!battle_->Finished()) return;
    lines_.push_back(battle_->ResultLine());
    ++battles_;
    const int level = TheIndexLevelManager::INDEX_LEVEL + 1;
    if (battle_->Won()) {
        ++wins_;
        stars_ += battle_->Stars();
        lossesInARow_ = 0;
    } else {
        // Compares with the previous level, so lastLevel_ may change only afterwards. Losing level
        // 4 twice gives 2; a loss on level 5 then starts again at 1.
        lossesInARow_ = level == lastLevel_ ? lossesInARow_ + 1 : 1;
    }
    lastLevel_ = level;
    // AfterBattle compares against this to tell the finished battle from its restart, as both run
    // in the same scene.
    finishedBattle_ = platform::Ref<TheGameStatus>(TheGameStatus::Instance);
    battle_.reset();
    if (options_.battles > 0 && battles_ >= options_.battles) return EndCampaign("");
    // Without a bound, a level the player cannot win would be replayed for ever.
    if (options_.battles == 0 && lossesInARow_ >= kLossesToGiveUp)
        return EndCampaign("level " + std::to_string(level) + " was lost " + std::to_string(kLossesToGiveUp) +
                           " times running");
    GoTo(Step::AfterBattle);
}

void CampaignPlayer::AfterBattle() {
    // Out through the battle's own result panel: on to level selection after a win, the same
    // level again after a loss.
    if (OnScene(TheConstDefine::NAME_SCENE_LEVEL_SELECTION)) return GoTo(Step::WaitForLevels);
    TheGameStatus* status = TheGameStatus::Instance;
    if (!status || !OnScene(TheConstDefine::NAME_SCENE_GAMEPLAY)) return;
    // ChooseLevel finds the battle scene already open and attaches a new player without tapping a
    // level.
    if (status != finishedBattle_.Get()) return GoTo(Step::ChooseLevel); // the restarted battle
    const bool won = status->m_eGamestatus == Winning;
    SceneObject* panel = (won ? status->m_objWin : status->m_objLose).Get();
    if (!panel || !panel->ActiveInHierarchy()) return;
    SceneObject* frame = panel->FindChild("Frame");
    SceneObject* button = frame ? frame->FindChild(won ? "Button_LevelSelection" : "Button_Restart") : nullptr;
    if (!button || !button->ActiveInHierarchy()) return;
    Tap(CentreOf(*button));
}

// An empty reason means a normal end and logs no error. The summary is added after the last
// battle's result line, and Done stops further thinking.
void CampaignPlayer::EndCampaign(const std::string& pWhy) {
    if (!pWhy.empty()) Log::Error("campaign: " + pWhy + "; stopping");
    char line[192];
    std::snprintf(line, sizeof line, "campaign: battles=%d wins=%d stars=%d gems=%d sim_seconds=%.1f", battles_, wins_,
                  stars_, StoredGems(), GameTime::Time());
    lines_.push_back(line);
    step_ = Step::Done;
}
