#pragma once
// The home-defence object at the player's home. Every time the skill bar shows it, it plays a short
// show of blasts around the home, one after another, and hides itself a second after the last one.
// While it is shown, every enemy that comes into its area, on the ground or in the air, is blown up
// after a short delay. Those blow-ups pay nothing and count no kill.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

class Skill_HomeDefense : public platform::Component {
public:
    // The blasts of the show in the order they go off; the scene gives them, inactive.
    std::vector<platform::Ref<platform::SceneObject>> m_arrExplosion;

    void OnEnable() override;
    void OnTriggerEnter(const platform::TriggerOther& other) override;

    // The show: blast after blast, then the object hides itself.
    platform::Routine Wait();
    // One enemy's fate. It belongs to this object: when the show hides it first, the enemy lives on.
    platform::Routine IE_Destroy(platform::Ref<platform::SceneObject> pEnemy);
};
