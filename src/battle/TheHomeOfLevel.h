#pragma once
// The player's home on the map. Airplanes are charged when they fly out of its trigger area (ground
// enemies pay at the end of their road instead); it also carries the light that marks it.
#include "platform/core/Component.h"

namespace platform {
class Collider;
}

class TheHomeOfLevel : public platform::Component {
public:
    void Start() override;
    void OnTriggerExit(const platform::TriggerOther& other) override;

    // What an airplane of `pDamage` hearts costs when it passes the home.
    void AirplanePassed(int pDamage);
};
