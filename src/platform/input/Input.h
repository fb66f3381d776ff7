#pragma once
// The pointer (first finger or left mouse button) and the back key, as the game sees them this
// frame. Positions are canvas pixels of the 1920 x 1080 reference screen, origin top left, y down.
// A press that the canvas took (it landed on a button or another blocking widget) does not show
// up in PointerDown, so a tap on a button is never also a tap on the map.
#include "platform/core/Math.h"

namespace platform {

struct RawInput;

struct PointerState {
    bool down = false, up = false, held = false, back = false;
    float x = 0, y = 0;
};

class Input {
public:
    static bool PointerDown() { return raw_.down && !consumed_; }
    static bool PointerUp() { return raw_.up; }
    static bool PointerHeld() { return raw_.held; }
    static Vec2 PointerPosition() { return {raw_.x, raw_.y}; }
    static bool BackKeyDown() { return raw_.back; }
    // The press as it came, whoever took it.
    static bool RawPointerDown() { return raw_.down; }
    static bool PointerConsumed() { return consumed_; }
    static void ConsumePointer() { consumed_ = true; }

    static void BeginFrame(const RawInput& raw);
    static void Reset();

private:
    static inline PointerState raw_{};
    static inline bool consumed_ = false;
};

} // namespace platform
