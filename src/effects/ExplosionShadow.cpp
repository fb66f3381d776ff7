#include "effects/ExplosionShadow.h"

#include <algorithm>

#include "platform/core/GameTime.h"
#include "platform/core/Log.h"

void ExplosionShadow::Start() {
    m_fSetTime = m_fTime;
    m_objThis = &GameObject();
    m_spriteRenderer = GameObject().GetComponent<platform::SpriteDrawer>();
    if (!m_spriteRenderer) platform::Log::Error("ExplosionShadow: '" + GameObject().Name() + "' has no picture to fade");
}

void ExplosionShadow::Update() {
    m_fTime -= platform::GameTime::DeltaTime();
    // A zero fade length would divide by zero; such a template simply ends at once.
    float f = m_fSetTime > 0 ? std::clamp(m_fTime / m_fSetTime, 0.0f, 1.0f) : 0.0f;
    if (m_spriteRenderer) m_spriteRenderer->SetColor({f, f, f, f});
    if (m_fTime <= 0) {
        m_fTime = m_fSetTime;
        if (m_objThis) m_objThis->SetActive(false);
    }
}
