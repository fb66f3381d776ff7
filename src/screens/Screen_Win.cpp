/*
 * Enabling the panel switches off the scene's listed objects and the battle controller; Start then
 * wires the three buttons to SetButton, which loads the scene that belongs to the pressed one. The
 * class itself never calls ShowStar or ShowInfo. ShowInfo fills the labels, pays the gems on its
 * first call and leaves the amount in reward_, from which IE_GetGem later plays the counting
 * animation. The delayed steps run as routines, so they look up their labels, stars and singletons
 * again after each wait.
 */
#include "screens/Screen_Win.h"

#include "battle/Main_Gameplay.h"
#include "battle/TheConstDefine.h"
#include "battle/TheGameStatus.h"
#include "battle/TheIndexLevelManager.h"
#include "localisation/Localisation.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/render/DrawList.h"
#include "platform/ui/Image.h"
#include "screens/PlatformManager.h"
#include "screens/ScreenSound.h"
#include "wallet/TheBarTop.h"
#include "wallet/TheCoinAndGem.h"

using namespace platform;

namespace {

const StaticState::Registration reset([] { Screen_Win::Instance = nullptr; });

void SetText(const Ref<Label>& pLabel, const std::string& pText) {
    if (Label* l = pLabel.Get()) l->SetText(pText);
}

void SetFontSize(const Ref<Label>& pLabel, int pSize) {
    if (Label* l = pLabel.Get()) l->SetFontSize(static_cast<float>(pSize));
}

} // namespace

void Screen_Win::Awake() { Instance = this; }

void Screen_Win::OnDestroy() {
    // If another panel has already put itself in Instance, the end of this one must not clear it.
    if (Instance == this) Instance = nullptr;
}

void Screen_Win::OnEnable() {
    for (const Ref<SceneObject>& o : objectsToDisable)
        if (SceneObject* object = o.Get()) object->SetActive(false);
    if (Main_Gameplay* battle = _mainGameplay.Get()) battle->SetEnabled(false);
    if (TheGameStatus* status = TheGameStatus::Instance) StartRoutine(status->IE_ShowInterstitial(2.0f));
}

void Screen_Win::Start() {
    // Only a warning: ShowStar cuts its count to the stars that are there.
    if (m_arrObjStar.size() < 3) Log::Warning("Screen_Win: the scene gives fewer than three stars");
    ListenButton();
    ResizeText();
}

void Screen_Win::ListenButton() {
    for (const Ref<Button>* b : {&m_buRestart, &m_buLevelSelection, &m_buMenu}) {
        Button* button = b->Get();
        if (!button) {
            Log::Warning("Screen_Win: the scene gives a panel with a missing button");
            // A missing button costs only itself; the others are still wired.
            continue;
        }
        // The listener holds handles and not raw pointers, because a press may come after the
        // panel is gone.
        Ref<Screen_Win> self(this);
        Ref<Button> pressed(button);
        button->AddListener([self, pressed] {
            if (self) self->SetButton(pressed.Get());
        });
    }
}

void Screen_Win::SetButton(Button* pButton) {
    // This check also protects the comparisons below: a missing button's Get() is null, so a null
    // pButton would match it and load that button's scene.
    if (!pButton) return;
    const char* scene = nullptr;
    if (pButton == m_buRestart.Get()) scene = TheConstDefine::NAME_SCENE_GAMEPLAY;
    else if (pButton == m_buLevelSelection.Get()) scene = TheConstDefine::NAME_SCENE_LEVEL_SELECTION;
    else if (pButton == m_buMenu.Get()) scene = TheConstDefine::NAME_SCENE_WORLD_SELECTION;
    // A button that is none of the three gives neither a click sound nor a scene change.
    if (!scene) return;
    ScreenClick();
    Engine::Get().LoadScene(scene);
}

void Screen_Win::ResizeText() {
    // Sizes are pixels of the reference screen; the backend scales them with the window.
    SetFontSize(m_txtTitle, kReferenceWidth / 22);
    for (const Ref<Label>* l : {&m_txtContent_3, &m_txtContent_4, &m_txtContent_5}) SetFontSize(*l, kReferenceWidth / 58);
}

int Screen_Win::GemReward(int pCoins) {
    // Integer division drops the remainder: 59 coins give 2 gems, while 19 coins give 0, which the
    // next line lifts to 1.
    const int reward = pCoins / 20;
    return reward < 1 ? 1 : reward;
}

void Screen_Win::ShowStar(int pNumStar) {
    Log::Info("Show star");
    if (pNumStar < 1) return;
    if (pNumStar > static_cast<int>(m_arrObjStar.size())) {
        Log::Warning("Screen_Win: " + std::to_string(pNumStar) + " stars won but the panel holds " +
                     std::to_string(m_arrObjStar.size()));
        pNumStar = static_cast<int>(m_arrObjStar.size());
    }
    // The routines all start now and wait side by side, so three stars appear after 1.0, 1.4 and
    // 1.8 seconds.
    for (int i = 0; i < pNumStar; ++i) StartRoutine(IE_ShowStar(1.0f + 0.4f * static_cast<float>(i), m_arrObjStar[i]));
}

// pStar is taken by value because the routine runs on after ShowStar has returned. The sound plays
// even if the star is missing.
Routine Screen_Win::IE_ShowStar(float pTime, Ref<SceneObject> pStar) {
    co_await platform::Wait(pTime);
    if (TheAudio* sound = TheAudio::Instance_So) sound->Sound_Star(1.0f);
    if (SceneObject* star = pStar.Get()) {
        star->SetActive(true);
        if (Image* image = star->GetComponent<Image>()) image->SetColor(Color{1, 1, 1, 1});
    }
}

void Screen_Win::ShowInfo() {
    // Without a battle the counts show as 0, and 0 coins still earn the minimum of one gem.
    const Main_Gameplay* battle = Main_Gameplay::Instance;
    const int world = TheIndexLevelManager::INDEX_WORKD;
    const std::string worldKey = PlatformManager::NameKeyOfWorld(world);
    SetText(m_txtNameWorld, Localisation::GetString("PLACE") + " " + (worldKey.empty() ? "" : Localisation::GetString(worldKey)));
    // INDEX_LEVEL counts from zero, so the first level is shown as 1.
    SetText(m_txtLevel, Localisation::GetString("Level") + " " + std::to_string(TheIndexLevelManager::INDEX_LEVEL + 1));
    const int coins = battle ? battle->m_iCurrentCoin : 0;
    SetText(m_txtKilled, Localisation::GetString("KILLED") + ": " + std::to_string(battle ? battle->m_iKilled : 0));
    SetText(m_txtMiss, Localisation::GetString("MISS") + ": " + std::to_string(battle ? battle->m_iMiss : 0));
    SetText(m_txtContent_4, std::to_string(coins) + " $");

    // Stored at once, so leaving the panel before its animation ends keeps the reward; and once,
    // so a second call cannot pay the same win twice.
    if (!rewardPaid_) {
        rewardPaid_ = true;
        reward_ = GemReward(coins);
        if (TheCoinAndGem* wallet = TheCoinAndGem::Instance) {
            wallet->GEM_USER = wallet->GetGemUser() + reward_;
            wallet->SaveGemUser(wallet->GEM_USER);
        } else {
            Log::Warning("Screen_Win: no player store, the reward of " + std::to_string(reward_) + " gems is lost");
        }
        // The counter follows the store, never a stale copy.
        if (TheBarTop* bar = TheBarTop::Instance) bar->ShowGem();
    }
    // Outside the guard on purpose of display: a second call plays the animation again with the
    // stored reward_ but pays nothing.
    StartRoutine(IE_GetGem(2.0f));
}

// Display only, since the gems are already stored. Called with 2 seconds, it empties the coin
// label after two seconds and shows the gems after three.
Routine Screen_Win::IE_GetGem(float pTime) {
    co_await platform::Wait(pTime);
    SetText(m_txtContent_4, "0 $");
    co_await platform::Wait(1.0f);
    SetText(m_txtContent_5, std::to_string(reward_));
    if (TheBarTop* bar = TheBarTop::Instance) {
        bar->TurnOnAnimationText(reward_, true);
        bar->ShowGem();
    }
}
