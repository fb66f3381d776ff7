#pragma once
// Draws the map layer: every active world drawable through the main camera, in drawing order,
// ties broken by creation order. Drawables are kept in one bucket per drawing order, so the frame
// never sorts and a unit made or removed mid-battle costs no reshuffling of thousands of others.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/TransformStore.h"
#include "platform/render/SpriteDrawer.h"
#include "platform/render/SpritePlace.h"

namespace platform {

struct DrawSprite;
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
    void SetRunning(WorldDrawable* d, bool running);
    // A sprite drawer's state changed: the copy beside its entry follows.
    void Refresh(SpriteDrawer* d);
    size_t Count() const { return count_; }
    // One sprite drawn on its own, exactly as the frame's pass draws it.
    static void Emit(const SpriteDrawer& d, DrawList& list, const CameraView& view);

private:
    // Whether it runs sits in the entry: a battle keeps thousands of pooled effects switched off,
    // and looking at each of them every frame would cost a cache miss apiece.
    // A sprite drawer's entry carries its placement slot and what drawing needs, already resolved
    // (the picture's native size, the pivot from the top), so drawing it reads only this and the
    // placement. The drawable itself sits in an array of its own beside the entries: a sprite's
    // frame never needs it, and leaving it out keeps the entries the frame streams through small.
    using Item = SpriteEntry;
    static constexpr uint8_t kRunning = SpriteEntry::kRunning, kSprite = SpriteEntry::kSprite,
                             kShows = SpriteEntry::kShows, kFlipX = SpriteEntry::kFlipX, kFlipY = SpriteEntry::kFlipY,
                             kKept = SpriteEntry::kKept;
    static void Resolve(Item& item, const SpriteDrawer::State& state);
    static Item ItemOf(WorldDrawable* d);
    struct Bucket {
        int order;
        std::vector<Item> items;              // by creation order
        std::vector<WorldDrawable*> drawables; // beside items; null where one was removed
        // Beside items too: the placement store's copy of a sprite's placement (kKept), so the
        // walk reads the twenty bytes it needs in its own order instead of a placement line
        // apiece, scattered over the store.
        std::vector<TransformStore::Drawn> places;
        size_t dead = 0;
        uint64_t newest = 0; // the latest creation ever added: anything older must be slotted in
    };
    Bucket* BucketOf(WorldDrawable* d);
    Item* Find(WorldDrawable* d);
    Bucket& BucketFor(int order);
    static void Compact(Bucket& b);
    // From this many entries on, a bucket's sprites are streamed past the cache.
    static constexpr size_t kStreamedFrom = 1024;
    template <SpriteStore kStore>
    static void DrawBucket(const Bucket& b, DrawList& list, const SpritePlacer& placer, const CameraView& view,
                           TransformStore& store);
    // Where the store keeps a sprite's copy follows the entry when it moves.
    static void Keep(Bucket& b, size_t i);
    static void Moved(Bucket& b, size_t i);
    static void Unkeep(Bucket& b, size_t i);

    std::vector<Bucket> buckets_; // by drawing order
    size_t count_ = 0;
    friend class WorldDrawable;
    size_t drawables_ = 0; // in existence, in a list or not yet woken
};

} // namespace platform
