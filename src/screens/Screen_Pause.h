#pragma once
// The battle's pause panel: resume, restart, leave for level or world selection, the music and
// sound switches, and the tutorial. While it is open the battle ignores taps on the map.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "screens/AudioSwitches.h"

class Screen_Pause : public platform::Component {
public:
    // ---- given by the scene ----
    platform::Ref<platform::Button> m_buResume;
    platform::Ref<platform::Button> m_buRestart;
    platform::Ref<platform::Button> m_buLevelSelection;
    platform::Ref<platform::Button> m_buMenu;
    platform::Ref<platform::Button> m_buTutorial; // may be absent
    platform::Ref<platform::Label> m_txtTitle;
    platform::Ref<platform::Label> m_txtResume;
    platform::Ref<platform::Label> m_txtRestart;
    platform::Ref<platform::Label> m_txtLevelSelection;
    platform::Ref<platform::Label> m_txtMenu;
    platform::Ref<platform::Label> pauseText;
    AudioSwitches m_switches; // m_buMusic, m_buSound, m_txtMusic, m_txtSound
    platform::Ref<platform::SceneObject> musicSource;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void ListenButton();
    void SetButton(platform::Button* pButton);
    void ResizeText();
    void SetAudio();

private:
    // Leaving the battle for the map screens: the menu tune must start again there.
    static void LeaveFor(const char* pScene);
};
