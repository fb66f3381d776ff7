#pragma once
// The settings popup of the map screens, opened from the top bar: the music and sound switches and
// the reset of all progress. A reset asks first: one stray tap must not wipe a player's game.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "screens/AudioSwitches.h"

class TheBarTop;

class Screen_Setting : public platform::Component {
public:
    // ---- given by the scene ----
    platform::Ref<platform::Label> titleSettingtext;
    platform::Ref<platform::Label> closeText;
    platform::Ref<platform::Label> m_txtResetGame;
    AudioSwitches m_switches; // m_buMusic, m_buSound, m_txtMusic, m_txtSound
    platform::Ref<platform::Button> m_buResetGame;
    // The question asked before a reset, with its two answers.
    platform::Ref<platform::SceneObject> m_objResetConfirm;
    platform::Ref<platform::Label> m_txtResetQuestion;
    platform::Ref<platform::Button> m_buResetYes;
    platform::Ref<platform::Button> m_buResetNo;
    platform::Ref<platform::Label> m_txtResetYes;
    platform::Ref<platform::Label> m_txtResetNo;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void ShowScreen(platform::SceneObject* pScreen);
    void HideScreen(platform::SceneObject* pScreen);

    void ListenButton();
    void SetFuntionButton(platform::Button* pButton);
    void ResizeText();
    void SetAudio();

    // Every world's progress file, the whole key-value store and the progress held in memory;
    // then the menu, which lays fresh progress files out. Callable without the popup.
    static void ResetGame();

private:
    // The bar this popup registered with while open, so closing unregisters from that same bar.
    platform::Ref<TheBarTop> registeredBar_;
};
