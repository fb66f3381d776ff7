/*
 * One elapsed time, advanced each frame, drives both the logo's fade and the hand-over to the
 * splash component. Once m_bDone is set, further updates return at once.
 */
#include "screens/TheSplashSequence.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameTime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"

void TheSplashSequence::Update() {
    if (m_bDone) return;
    MainCode_Slash* splash = m_splash.Get();
    if (!splash) {
        platform::Log::Error("TheSplashSequence: the scene gives no splash component");
        // Ends the sequence, so the error is logged once and not every frame.
        m_bDone = true;
        return;
    }
    m_fElapsed += platform::GameTime::DeltaTime();
    if (platform::Image* logo = splash->m_imLogoSlash.Get()) {
        // The logo and what is written on it fade in together.
        const float alpha = m_fFadeIn > 0 ? std::clamp(m_fElapsed / m_fFadeIn, 0.0f, 1.0f) : 1.0f;
        std::vector<platform::Graphic*> parts;
        logo->GameObject().GetComponentsInChildren(parts, true);
        for (platform::Graphic* g : parts) {
            // Only alpha is replaced; each part keeps its own red, green and blue.
            platform::Color c = g->GetColor();
            c.a = alpha;
            g->SetColor(c);
        }
    }
    if (m_fElapsed >= m_fDuration || platform::Input::PointerUp()) {
        // Set before the call, so ChangeOtherScene is asked for just once. A tap counts even
        // during the fade.
        m_bDone = true;
        splash->ChangeOtherScene();
    }
}
