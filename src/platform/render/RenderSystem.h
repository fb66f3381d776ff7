#pragma once
// Draws the map layer: every active world drawable through the main camera, in drawing order,
// ties broken by creation order. Drawables are kept in one bucket per drawing order, so the frame
// never sorts and a unit made or removed mid-battle costs no reshuffling of thousands of others.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/render/SpriteDrawer.h"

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
    void SetRunning(WorldDrawable* d, bool running);
    // A sprite drawer's state changed: the copy beside its entry follows.
    void Refresh(SpriteDrawer* d);
    size_t Count() const { return count_; }

private:
    // Whether it runs sits beside the pointer: a battle keeps thousands of pooled effects switched
    // off, and looking at each of them every frame would cost a cache miss apiece.
    // A sprite drawer's entry carries its placement slot and state, so drawing it reads only this.
    struct Item {
        WorldDrawable* drawable; // null where one was removed
        bool running;
        bool sprite;
        uint32_t slot;
        SpriteDrawer::State state;
    };
    static Item ItemOf(WorldDrawable* d);
    struct Bucket {
        int order;
        std::vector<Item> items; // by creation order
        size_t dead = 0;
    };
    Item* Find(WorldDrawable* d);
    Bucket& BucketFor(int order);
    static void Compact(Bucket& b);

    std::vector<Bucket> buckets_; // by drawing order
    size_t count_ = 0;
};

} // namespace platform
