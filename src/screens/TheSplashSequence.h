#pragma once
// The splash scene's logo sequence: the logo fades in, stands a moment, and the sequence then
// asks the splash component to move on. A tap skips the wait, as players expect of a logo.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "screens/MainCode_Slash.h"

class TheSplashSequence : public platform::Component {
public:
    // ---- given by the scene ----
    platform::Ref<MainCode_Slash> m_splash;
    float m_fFadeIn = 0.5f;   // seconds of the logo fading in
    float m_fDuration = 1.5f; // seconds until the hand-over

    void Update() override;

private:
    float m_fElapsed = 0;
    bool m_bDone = false;
};
