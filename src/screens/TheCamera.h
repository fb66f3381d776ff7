#pragma once
// The level selection's camera glide: each frame a tenth-of-a-second share of the way that is
// left, until it stands on the target.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class TheCamera : public platform::Component {
public:
    platform::Vec3 m_vNewPosion{};
    bool m_bMove = false;

    void Update() override;
};
