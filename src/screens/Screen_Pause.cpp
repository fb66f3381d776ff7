/*
 * Runs the pause panel of a battle. Start wires the buttons and fills in the labels and switches;
 * from then on a press goes through SetButton, which finds its action by comparing the pressed
 * button with the panel's own. Enabling and disabling the panel drive Main_Gameplay::m_bShowPopUp,
 * so the flag changes however the panel is opened or closed.
 */
#include "screens/Screen_Pause.h"

#include "audio/TheAudio.h"
#include "battle/Main_Gameplay.h"
#include "battle/TheConstDefine.h"
#include "battle/TheGameStatus.h"
#include "localisation/Localisation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "screens/ScreenSound.h"

using namespace platform;

namespace {

void SetText(const Ref<Label>& pLabel, const std::string& pText) {
    if (Label* l = pLabel.Get()) l->SetText(pText);
}

} // namespace

void Screen_Pause::Start() {
    ListenButton();
    ResizeText();
    SetAudio();
    // Looked up by tag when the panel starts, which replaces any value the scene gave.
    musicSource = Ref<SceneObject>(Engine::Get().FindWithTag("isMusic"));
}

void Screen_Pause::OnEnable() { Main_Gameplay::m_bShowPopUp = true; }

void Screen_Pause::OnDisable() { Main_Gameplay::m_bShowPopUp = false; }

void Screen_Pause::ListenButton() {
    // The list holds the addresses of the handles, not copies, so the loop can tell the optional
    // tutorial button by its address and stay quiet when it is absent.
    for (const Ref<Button>* b : {&m_buResume, &m_buRestart, &m_buLevelSelection, &m_buMenu, &m_switches.m_buMusic,
                                 &m_switches.m_buSound, &m_buTutorial}) {
        Button* button = b->Get();
        if (!button) {
            if (b != &m_buTutorial) Log::Warning("Screen_Pause: the scene gives a panel with a missing button");
            continue;
        }
        // The handler keeps handles instead of raw pointers and checks the panel's before use, so
        // a press after the panel has gone does nothing.
        Ref<Screen_Pause> self(this);
        Ref<Button> pressed(button);
        button->AddListener([self, pressed] {
            if (self) self->SetButton(pressed.Get());
        });
    }
}

void Screen_Pause::ResizeText() {
    SetText(pauseText, Localisation::GetString("Pause"));
    SetText(m_txtRestart, Localisation::GetString("Restart"));
    SetText(m_txtLevelSelection, Localisation::GetString("Level selection"));
    SetText(m_txtMenu, Localisation::GetString("Menu"));
}

void Screen_Pause::SetAudio() { m_switches.SetAudio(true); }

// The time scale belongs to GameTime and not to the scene, so it is put back to 1 before the load;
// otherwise the map screen could start with the time scale of the pause.
void Screen_Pause::LeaveFor(const char* pScene) {
    ScreenClick();
    GameTime::SetTimeScale(1.0f);
    if (TheAudio* music = TheAudio::Instance_Mu) music->IsFromGameScene = true;
    Engine::Get().LoadScene(pScene);
}

void Screen_Pause::SetButton(Button* pButton) {
    // A missing button's handle also gives null, so a null press would match the first absent
    // button below and run its action.
    if (!pButton) return;
    if (pButton == m_buResume.Get()) {
        ScreenClick();
        // Through the battle's own toggle, so the state leaves Pausing with the panel; a panel
        // opened outside a pause (the back key before the start) just closes.
        TheGameStatus* status = TheGameStatus::Instance;
        if (status && status->m_eGamestatus == Pausing) {
            status->TogglePause();
        } else {
            // No pause is there to toggle, so the time scale is restored directly. Hiding the
            // panel then runs OnDisable, which lowers the popup flag.
            GameTime::SetTimeScale(1.0f);
            GameObject().SetActive(false);
        }
    } else if (pButton == m_buRestart.Get()) {
        ScreenClick();
        GameTime::SetTimeScale(1.0f);
        Engine::Get().LoadScene(TheConstDefine::NAME_SCENE_GAMEPLAY);
    } else if (pButton == m_buLevelSelection.Get()) {
        LeaveFor(TheConstDefine::NAME_SCENE_LEVEL_SELECTION);
    } else if (pButton == m_buMenu.Get()) {
        LeaveFor(TheConstDefine::NAME_SCENE_WORLD_SELECTION);
    } else if (pButton == m_switches.m_buMusic.Get()) {
        m_switches.ToggleMusic(true);
    } else if (pButton == m_switches.m_buSound.Get()) {
        m_switches.ToggleSound(true);
    } else if (pButton == m_buTutorial.Get()) {
        ScreenClick();
        if (Main_Gameplay* battle = Main_Gameplay::Instance)
            if (SceneObject* tutorial = battle->m_objPopupTutorial.Get()) tutorial->SetActive(true);
    }
}
