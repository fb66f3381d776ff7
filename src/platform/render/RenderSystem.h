#pragma once
// Draws the map layer: every active world drawable through the main camera, in drawing order.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/EngineSystem.h"

namespace platform {

class WorldDrawable;

class RenderSystem final : public EngineSystem {
public:
    static RenderSystem& Get();

    void Draw(DrawList& list) override;
    int DrawOrder() const override { return 0; }
    void Reset() override;

    void Add(WorldDrawable* d);
    void Remove(WorldDrawable* d);
    void Reorder(WorldDrawable* d);
    size_t Count() const { return drawables_.size(); }

private:
    struct Slot {
        int order;
        uint64_t seq;
        WorldDrawable* drawable;
    };
    std::vector<Slot> drawables_; // sorted by (order, seq)
};

} // namespace platform
