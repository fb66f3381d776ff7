#pragma once
// The level-up object. Every tower whose collider comes into its area rises one level, up to the
// highest. Showing the object makes every tower already inside come in at that moment, so one use
// raises each tower in the area once; the object hides itself by its template's own timer.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/physics/Collider.h"

class ThePlayer;

class Skill_LevelUp : public platform::Component {
public:
    // The tower touched last.
    platform::Ref<ThePlayer> pThePlayer;

    void OnTriggerEnter(const platform::TriggerOther& other) override;
};
