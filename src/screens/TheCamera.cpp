/*
 * While m_bMove is set, Update eases the object towards m_vNewPosion, and it clears the flag on
 * arrival.
 */
#include "screens/TheCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameTime.h"
#include "platform/core/SceneObject.h"

void TheCamera::Update() {
    if (!m_bMove) return;
    platform::Transform& t = GameObject().GetTransform();
    // A frame of 0.1 seconds or longer clamps to 1 and lands on the target instead of passing it.
    const float share = std::clamp(platform::GameTime::DeltaTime() * 10.0f, 0.0f, 1.0f);
    const platform::Vec3 at = t.Position();
    t.SetPosition(at + (m_vNewPosion - at) * share);
    // Only x decides the arrival; the snap then settles y and z too.
    if (std::fabs(t.Position().x - m_vNewPosion.x) < 0.001f) {
        t.SetPosition(m_vNewPosion);
        m_bMove = false;
    }
}
