#pragma once
// A service the engine steps each frame (input routing, trigger contacts, audio, drawing). The
// engine core knows only this interface, so physics, canvas and audio stay separate modules.

namespace platform {

struct RawInput;
struct DrawList;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Frame order: Input -> Physics -> (first runs, frame steps, routines, destruction) -> PostFrame.
    virtual void Input(const RawInput& input) {}
    virtual void Physics() {}
    virtual void PostFrame() {}
    virtual void Draw(DrawList& list) {}
    // Systems draw in rising order: the world (0) before the canvases (100).
    virtual int DrawOrder() const { return 0; }
    // Everything of the previous run is gone (tests, full reset).
    virtual void Reset() {}
};

} // namespace platform
