#include "effects/TimedDeactivate.h"

#include "platform/core/GameTime.h"
#include "platform/core/SceneObject.h"

// Restart on every switch-on, so an effect shown again at once gets its whole life.
void TimedDeactivate::OnEnable() { m_fTime = m_fTimeLife; }

void TimedDeactivate::Update() {
    m_fTime -= platform::GameTime::DeltaTime();
    if (m_fTime <= 0) GameObject().SetActive(false);
}
