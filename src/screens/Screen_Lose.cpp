#include "screens/Screen_Lose.h"

#include <algorithm>
#include <string>

#include "battle/Main_Gameplay.h"
#include "battle/TheConstDefine.h"
#include "battle/TheGameConfig.h"
#include "battle/TheGameStatus.h"
#include "localisation/Localisation.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "screens/ScreenSound.h"
#include "wallet/TheBarTop.h"
#include "wallet/TheCoinAndGem.h"

using namespace platform;

namespace {

const StaticState::Registration reset([] { Screen_Lose::Instance = nullptr; });

void SetText(const Ref<Label>& pLabel, const std::string& pText) {
    if (Label* l = pLabel.Get()) l->SetText(pText);
}

} // namespace

void Screen_Lose::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Screen_Lose::OnEnable() {
    if (Main_Gameplay* battle = _mainGameplay.Get()) battle->SetEnabled(false);
    hidden_.clear();
    for (const Ref<SceneObject>& o : objectsToDisable) {
        SceneObject* object = o.Get();
        if (!object) continue;
        if (object->ActiveSelf()) hidden_.push_back(o);
        object->SetActive(false);
    }
    if (SceneObject* note = m_objScreenNote.Get()) note->SetActive(false);
    if (TheGameStatus* status = TheGameStatus::Instance) StartRoutine(status->IE_ShowInterstitial(1.5f));
}

void Screen_Lose::Start() {
    Instance = this;
    ListenButton();
    ResizeText();
}

void Screen_Lose::ResizeText() {
    SetText(_closeText, Localisation::GetString("Close"));
    SetText(_close2Text, Localisation::GetString("Close"));
    SetText(_noGemsText, Localisation::GetString("Not enough gems"));
}

void Screen_Lose::ListenButton() {
    for (const Ref<Button>* b : {&m_buRestart, &m_buLevelSelection, &m_buLevelSelection2, &m_buMenu, &m_WathchVideo,
                                 &m_buBuyLife, &m_buShowScreenNote}) {
        Button* button = b->Get();
        if (!button) continue; // the second level-selection button is the scene's choice
        Ref<Screen_Lose> self(this);
        Ref<Button> pressed(button);
        button->AddListener([self, pressed] {
            if (self) self->SetButton(pressed.Get());
        });
    }
}

void Screen_Lose::SetButton(Button* pButton) {
    if (!pButton) return;
    if (pButton == m_buRestart.Get()) {
        ScreenClick();
        Engine::Get().LoadScene(TheConstDefine::NAME_SCENE_GAMEPLAY);
    } else if (pButton == m_buLevelSelection.Get() || pButton == m_buLevelSelection2.Get()) {
        ScreenClick();
        Engine::Get().LoadScene(TheConstDefine::NAME_SCENE_LEVEL_SELECTION);
    } else if (pButton == m_buMenu.Get()) {
        ScreenClick();
        Engine::Get().LoadScene(TheConstDefine::NAME_SCENE_WORLD_SELECTION);
    } else if (pButton == m_WathchVideo.Get()) {
        ScreenClick();
    } else if (pButton == m_buShowScreenNote.Get()) {
        ScreenClick();
        if (SceneObject* note = m_objScreenNote.Get()) note->SetActive(true);
        SetText(_price, std::to_string(TheGameConfig::PRICE_WHEN_BUY_LIFE_AT_GAME_OVER));
    } else if (pButton == m_buBuyLife.Get()) {
        BuyLife();
    }
}

void Screen_Lose::BuyLife() {
    ScreenClick();
    // One revive at a time: the hearts of the first are still on their way.
    if (revivePending_) return;
    const int price = TheGameConfig::PRICE_WHEN_BUY_LIFE_AT_GAME_OVER;
    TheCoinAndGem* wallet = TheCoinAndGem::Instance;
    const int gems = wallet ? wallet->GetGemUser() : 0;
    if (gems < price) {
        ScreenClick();
        if (SceneObject* panel = noMoneyPanel.Get()) panel->SetActive(true);
        // Beside "not enough", the counter shows what the player does hold.
        if (TheBarTop* bar = TheBarTop::Instance) bar->ShowGem();
        return;
    }
    wallet->GEM_USER = gems - price;
    wallet->SaveGemUser(wallet->GEM_USER);
    if (TheBarTop* bar = TheBarTop::Instance) {
        bar->TurnOnAnimationText(price, false);
        bar->ShowGem();
    }
    // The controller comes back on with the hearts, not now: with hearts still at zero its loss
    // check would declare the defeat again on every frame of the wait.
    revivePending_ = true;
    StartRoutine(ReloadGameplay(2.0f));
}

Routine Screen_Lose::ReloadGameplay(float pTime) {
    co_await platform::Wait(pTime);
    Revive(TheGameConfig::NUM_LIFE_WHEN_BUY_LIFE);
}

Routine Screen_Lose::ReloadGameplay_WatchAds(float pTime) {
    co_await platform::Wait(pTime);
    Revive(TheGameConfig::NUM_LIFE_WHEN_WATCH_VIDEO_REWARD);
}

void Screen_Lose::Revive(int pHearts) {
    revivePending_ = false;
    Main_Gameplay* battle = Main_Gameplay::Instance;
    if (!battle) {
        Log::Warning("Screen_Lose: no battle to revive");
        return;
    }
    // Hearts can end below zero when several enemies get through in one frame; the bought hearts
    // count from zero, not from a debt.
    battle->m_iCurrentHeart = std::max(0, battle->m_iCurrentHeart) + pHearts;
    if (TheGameStatus* status = TheGameStatus::Instance) status->m_eGamestatus = Playing;
    if (Label* hearts = battle->m_txtCurrentHeart.Get()) hearts->SetText(std::to_string(battle->m_iCurrentHeart));
    if (Main_Gameplay* controller = _mainGameplay.Get()) controller->SetEnabled(true);
    // The defeat stopped the tune; the battle goes on with its music.
    if (TheAudio* music = TheAudio::Instance_Mu) music->PlaySoundtrack();
    // The wave that beat the player may be gone already, and with it the call for the next one:
    // ask for it, or the revived battle would wait for ever.
    if (battle->m_iTotalEnemyOnWave <= 0) battle->LoadWave();
    for (const Ref<SceneObject>& o : hidden_)
        if (SceneObject* object = o.Get()) object->SetActive(true);
    hidden_.clear();
    for (const Ref<SceneObject>* panel : {&m_objScreenNote, &noMoneyPanel})
        if (SceneObject* o = panel->Get()) o->SetActive(false);
    GameObject().SetActive(false);
}
