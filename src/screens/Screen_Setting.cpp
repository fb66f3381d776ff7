/*
 * Runs the settings popup: the audio switches and the reset of all progress. Awake wires the
 * buttons once, while OnEnable prepares the popup afresh at each opening and registers it with the
 * top bar until OnDisable. Presses arrive in SetFuntionButton, where a reset takes two: one to
 * show the question and a yes to run ResetGame. ResetGame is static and touches no member of the
 * popup; it clears the files, the store and the progress in memory, then loads the menu.
 */
#include "screens/Screen_Setting.h"

#include <string>

#include "audio/TheAudio.h"
#include "battle/TheConstDefine.h"
#include "battle/TheGameConfig.h"
#include "levels/CurrentWorldProgress.h"
#include "levels/InitDataToSDAndroid.h"
#include "levels/ThePathDataManager.h"
#include "localisation/Localisation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AppContext.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/PersistentFolder.h"
#include "screens/ScreenSound.h"
#include "wallet/TheBarTop.h"

using namespace platform;

namespace {

void SetText(const Ref<Label>& pLabel, const std::string& pText) {
    if (Label* l = pLabel.Get()) l->SetText(pText);
}

// Does nothing when the player or its audio source is absent, so a reset also works in a scene
// without sound.
void Unmute(TheAudio* pPlayer) {
    if (pPlayer && pPlayer->m_audioSource) pPlayer->m_audioSource->SetMute(false);
}

} // namespace

void Screen_Setting::Awake() {
    // Registered once, when the popup is created: opening it again must not add a second handler
    // (one tap would then flip a switch twice).
    ListenButton();
}

void Screen_Setting::OnEnable() {
    GetTransform().SetAsLastSibling();
    // The popup may have been closed with the question still showing; left active, it would offer
    // its yes button as soon as the popup opens again.
    if (SceneObject* confirm = m_objResetConfirm.Get()) confirm->SetActive(false);
    // Texts and switches are set again at each opening, so the popup does not show what was left
    // from its last use.
    ResizeText();
    SetAudio();
    if (TheBarTop* bar = TheBarTop::Instance) {
        bar->AddShowingPopup();
        registeredBar_ = Ref<TheBarTop>(bar);
    }
}

void Screen_Setting::OnDisable() {
    if (TheBarTop* bar = registeredBar_.Get()) bar->RemoveShowingPopup();
    // Emptied so that a later opening without a bar does not lower the old bar's count a second
    // time.
    registeredBar_ = {};
}

void Screen_Setting::ShowScreen(SceneObject* pScreen) {
    if (pScreen) pScreen->SetActive(true);
}

void Screen_Setting::HideScreen(SceneObject* pScreen) {
    if (pScreen) pScreen->SetActive(false);
}

void Screen_Setting::ListenButton() {
    for (const Ref<Button>* b : {&m_switches.m_buMusic, &m_switches.m_buSound, &m_buResetGame, &m_buResetYes, &m_buResetNo}) {
        Button* button = b->Get();
        if (!button) {
            Log::Warning("Screen_Setting: the scene gives a popup with a missing button");
            continue;
        }
        // Handles are captured, not raw pointers, so a press that comes after the popup has gone
        // finds self empty and does nothing.
        Ref<Screen_Setting> self(this);
        Ref<Button> pressed(button);
        button->AddListener([self, pressed] {
            if (self) self->SetFuntionButton(pressed.Get());
        });
    }
}

void Screen_Setting::ResizeText() {
    SetText(titleSettingtext, Localisation::GetString("Setting"));
    SetText(closeText, Localisation::GetString("Close"));
    SetText(m_txtResetGame, Localisation::GetString("Reset"));
    SetText(m_txtResetQuestion, Localisation::GetString("ResetConfirmation"));
    SetText(m_txtResetYes, Localisation::GetString("Yes"));
    SetText(m_txtResetNo, Localisation::GetString("No"));
}

void Screen_Setting::SetAudio() { m_switches.SetAudio(false); }

void Screen_Setting::SetFuntionButton(Button* pButton) {
    // An absent button's handle gives null too, so without this check a null press could match a
    // missing yes button and wipe the progress unasked.
    if (!pButton) return;
    if (pButton == m_switches.m_buMusic.Get()) {
        m_switches.ToggleMusic(false);
    } else if (pButton == m_switches.m_buSound.Get()) {
        m_switches.ToggleSound(false);
    } else if (pButton == m_buResetGame.Get()) {
        ScreenClick();
        if (SceneObject* confirm = m_objResetConfirm.Get()) {
            // Another sibling may have moved in front since the popup opened, so it comes forward
            // again before it asks.
            GetTransform().SetAsLastSibling();
            confirm->SetActive(true);
        } else {
            // Without its question the button does nothing: a reset is never done unasked.
            Log::Warning("Screen_Setting: the scene gives no reset confirmation; nothing reset");
        }
    } else if (pButton == m_buResetYes.Get()) {
        ScreenClick();
        ResetGame();
    } else if (pButton == m_buResetNo.Get()) {
        ScreenClick();
        if (SceneObject* confirm = m_objResetConfirm.Get()) confirm->SetActive(false);
    }
}

// A part that fails or is absent is logged and the rest still runs, so the reset goes as far as it
// can and ends in the menu either way.
void Screen_Setting::ResetGame() {
    // Every world's file, whatever gaps there are between them: a world missing in the middle must
    // not keep the progress of the worlds after it.
    if (PersistentFolder* folder = AppContext::Folder()) {
        int deleted = 0;
        // Covers the default worlds first, then goes on for as long as the next file exists. If
        // the default count were 3 and files 0, 2, 3 and 4 existed, index 1 would be skipped, four
        // files deleted and the loop ended at 5. The index moves on even after a failed delete, so
        // a stubborn file cannot hold the loop.
        for (int w = 0; w < InitDataToSDAndroid::NUM_WORLD_DEFAULTS || folder->Exists(ThePathDataManager::GetFileName_UserData(w)); ++w) {
            const std::string name = ThePathDataManager::GetFileName_UserData(w);
            if (!folder->Exists(name)) continue;
            if (folder->Delete(name)) ++deleted;
            else Log::Error("Screen_Setting: could not delete " + name);
        }
        Log::Info("reset: " + std::to_string(deleted) + " progress files deleted");
    } else {
        Log::Warning("Screen_Setting: no persistent folder, no progress file deleted");
    }

    if (KeyValueStore* prefs = AppContext::Prefs()) {
        prefs->DeleteAll();
        if (!prefs->Save()) Log::Error("Screen_Setting: the cleared settings could not be written");
    }
    // These values are static and outlive the scene change; left alone, they would carry the old
    // progress into the new game.
    CurrentWorldProgress::m_ListStart.clear();
    CurrentWorldProgress::m_ListLabelDiffcuft.clear();
    TheGameConfig::GAME_DIFFICULT = 0;
    // A fresh game starts with music and sound on; the players outlive the reset, so they are told.
    Unmute(TheAudio::Instance_Mu);
    Unmute(TheAudio::Instance_So);

    // Comes last because the menu lays out fresh progress files, which the deletion above must not
    // catch.
    Engine::Get().LoadScene(TheConstDefine::NAME_SCENE_MENU);
}
