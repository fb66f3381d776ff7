#pragma once
// A developer's money button: sets the stored gem balance to CHEAT_GEMS. Present only in debug
// builds and in runs started with --cheats.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Button.h"

class Cheats final : public platform::Component {
public:
    static constexpr int CHEAT_GEMS = 500;

    platform::Ref<platform::Button> giveMoneyButton; // given by the scene

    void OnEnable() override;
    void OnDisable() override;
    void GiveMoney();
};
