#pragma once
// Draws the map layer: every active world drawable through the main camera, in drawing order,
// ties broken by creation order. Drawables are kept in one bucket per drawing order, so the frame
// never sorts and a unit made or removed mid-battle costs no reshuffling of thousands of others.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/EngineSystem.h"

namespace platform {

class WorldDrawable;

// The camera as every drawable of one frame sees it.
struct CameraView {
    float centerX = 0, centerY = 0;
    float pixelsPerUnit = 100;
};

class RenderSystem final : public EngineSystem {
public:
    static RenderSystem& Get();

    void Draw(DrawList& list) override;
    int DrawOrder() const override { return 0; }
    void Reset() override;

    void Add(WorldDrawable* d);
    void Remove(WorldDrawable* d);
    void Reorder(WorldDrawable* d);
    size_t Count() const { return count_; }

private:
    struct Bucket {
        int order;
        std::vector<WorldDrawable*> items; // by creation order; null where one was removed
        size_t dead = 0;
    };
    Bucket& BucketFor(int order);
    static void Compact(Bucket& b);

    std::vector<Bucket> buckets_; // by drawing order
    size_t count_ = 0;
};

} // namespace platform
