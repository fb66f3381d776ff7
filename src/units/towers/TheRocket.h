#pragma once
// The one rocket of a rocket tower. Parked (switched off) until the tower launches it; then it flies
// straight at its target's current position, its picture swinging round to face it, and on arrival
// it explodes, damages the target and switches itself off, ready for the next launch.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

class TheEnemy;  // units/enemies/
class ThePlayer; // units/towers/

class TheRocket : public platform::Component {
public:
    int m_iDam = 0;          // the template gives the damage; the tower's level does not change it
    float m_fSpeed = 4.0f;   // map units per second
    platform::Ref<platform::SceneObject> m_tranTarget; // set by the tower at each launch
    platform::Vec3 m_vTarget;       // last known target position, the point flown at
    float m_quaGoalDirection = 0;   // facing the picture turns toward, degrees
    platform::Ref<ThePlayer> m_PlayerShotMe; // the launching tower; recorded, not read
    platform::Ref<TheEnemy> _mtheEnemy;      // the target's enemy component
    platform::Ref<platform::SceneObject> m_tranThis;
    platform::Vec3 m_vMoveDirection; // last rocket-to-target difference
    float pAngle = 0;                // last goal angle, degrees
    platform::Ref<platform::SceneObject> m_objExplosion; // kept for the template; not used

    void Start() override;
    void Update() override;

private:
    void Move();
    void Rotation();
    void Impact();
};
