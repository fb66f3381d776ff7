#pragma once
// A build spot: on its first run it becomes tappable (a 2 x 2 box) and shows the build-spot
// picture the battle scene gives. Spots below the bottom HUD strip vanish.
#include "platform/core/Component.h"

class ThePlayerPos : public platform::Component {
public:
    // Below this world height the bottom HUD strip covers the spot.
    static constexpr float LOWEST_SPOT_Y = -3.0f;

    void Start() override;
};
