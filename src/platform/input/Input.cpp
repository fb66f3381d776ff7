/*
 * Copies the frame's raw pointer and back key into the static state Input's getters read, and
 * clears the consumed mark.
 */
#include "platform/input/Input.h"

#include "platform/backend/Backend.h"

namespace platform {

void Input::BeginFrame(const RawInput& raw) {
    raw_.down = raw.pointerDown;
    raw_.up = raw.pointerUp;
    raw_.held = raw.pointerHeld;
    raw_.back = raw.backKeyDown;
    raw_.x = raw.pointerX;
    raw_.y = raw.pointerY;
    consumed_ = false;
}

void Input::Reset() {
    raw_ = {};
    consumed_ = false;
}

} // namespace platform
