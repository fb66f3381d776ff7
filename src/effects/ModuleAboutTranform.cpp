#include "effects/ModuleAboutTranform.h"

#include <algorithm>

#include "platform/core/GameTime.h"
#include "platform/core/Log.h"

void ModuleAboutTranform::Start() {
    m_fSpeed = m_fSetSpeed;
    if (m_eTyleTranform == Color) {
        m_sptThis = GameObject().GetComponent<platform::SpriteDrawer>();
        if (!m_sptThis) platform::Log::Error("ModuleAboutTranform: '" + GameObject().Name() + "' has no picture to fade");
    } else if (m_eTyleTranform == Rotation) {
        m_tranThis = &GameObject();
    }
}

void ModuleAboutTranform::Update() {
    switch (m_eTyleTranform) {
    case Rotation:
        // Per frame on purpose: the spin keeps its pace whatever the game speed.
        if (m_tranThis) {
            platform::Transform& t = m_tranThis->GetTransform();
            t.SetLocalRotation(t.LocalRotation() + m_fSpeed);
        }
        break;
    case Move:
        break;
    case Color: {
        m_fSpeed -= platform::GameTime::DeltaTime();
        // A zero fade length would divide by zero; such a template simply ends at once.
        m_cColor.a = m_fSetSpeed > 0 ? std::clamp(m_fSpeed / m_fSetSpeed, 0.0f, 1.0f) : 0.0f;
        if (m_sptThis) m_sptThis->SetColor(m_cColor);
        if (m_fSpeed <= 0) {
            m_fSpeed = m_fSetSpeed;
            GameObject().SetActive(false);
        }
        break;
    }
    }
}
