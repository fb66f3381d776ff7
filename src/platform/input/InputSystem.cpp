/*
 * Forwards to the static Input class, written `platform::Input` because the method Input hides
 * that name here.
 */
#include "platform/input/InputSystem.h"

#include "platform/input/Input.h"

namespace platform {

void InputSystem::Input(const RawInput& input) { platform::Input::BeginFrame(input); }
void InputSystem::Reset() { platform::Input::Reset(); }

} // namespace platform
