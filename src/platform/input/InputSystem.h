#pragma once
#include "platform/core/EngineSystem.h"

namespace platform {

// First system of the frame: publishes this frame's raw input to Input.
class InputSystem final : public EngineSystem {
public:
    void Input(const RawInput& input) override;
    void Reset() override;
};

} // namespace platform
