#pragma once
// A plain life timer for pooled effects: every showing lasts m_fTimeLife seconds of game time,
// then the object switches itself off and is free for the effect store again.
#include "platform/core/Component.h"

class TimedDeactivate : public platform::Component {
public:
    float m_fTimeLife = 0; // the template gives it
    float m_fTime = 0;     // seconds of this showing left

    void OnEnable() override;
    void Update() override;
};
