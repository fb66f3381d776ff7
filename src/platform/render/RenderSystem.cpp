#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "platform/core/SceneObject.h"
#include "platform/core/TransformStore.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/WorldDrawable.h"

namespace platform {

RenderSystem& RenderSystem::Get() {
    static RenderSystem system;
    return system;
}

RenderSystem::Bucket& RenderSystem::BucketFor(int order) {
    // The placement store holds the addresses of the copies in a bucket's `places`: a new order
    // shifting the buckets must hand each one's arrays over whole, never copy them.
    static_assert(std::is_nothrow_move_constructible_v<Bucket> && std::is_nothrow_move_assignable_v<Bucket>);
    auto it = std::lower_bound(buckets_.begin(), buckets_.end(), order,
                               [](const Bucket& b, int o) { return b.order < o; });
    if (it == buckets_.end() || it->order != order) it = buckets_.insert(it, Bucket{order, {}, {}, {}, 0, 0});
    return *it;
}

void RenderSystem::Add(WorldDrawable* d) {
    Bucket& b = BucketFor(d->SortingOrder());
    // A full bucket makes room for every drawable that exists and has not woken yet, as they may
    // all wake into this order: an effect first switched on mid-battle then finds its room.
    if (b.items.size() == b.items.capacity()) {
        const size_t waiting = drawables_ > count_ ? drawables_ - count_ : 0;
        const size_t room = std::max(2 * b.items.size(), b.items.size() + waiting); // d is one of them
        const TransformStore::Drawn* was = b.places.data();
        b.items.reserve(room);
        b.drawables.reserve(room);
        b.places.reserve(room);
        if (b.places.data() != was)
            for (size_t i = 0; i < b.items.size(); ++i) Moved(b, i);
    }
    uint64_t seq = d->GameObject().CreationSeq();
    size_t at = b.items.size();
    // Almost always the newest object: it goes last. An older one (its order changed) is slotted in.
    // Compared with the newest ever added, not with the last entry, which may be a removed one.
    if (seq < b.newest) {
        Compact(b);
        at = static_cast<size_t>(
            std::upper_bound(b.drawables.begin(), b.drawables.end(), seq,
                             [](uint64_t s, const WorldDrawable* w) { return s < w->GameObject().CreationSeq(); }) -
            b.drawables.begin());
    }
    b.newest = std::max(b.newest, seq);
    const TransformStore::Drawn* was = b.places.data();
    b.items.insert(b.items.begin() + static_cast<std::ptrdiff_t>(at), ItemOf(d));
    b.drawables.insert(b.drawables.begin() + static_cast<std::ptrdiff_t>(at), d);
    b.places.insert(b.places.begin() + static_cast<std::ptrdiff_t>(at), TransformStore::Drawn{});
    for (size_t i = b.places.data() == was ? at : 0; i < b.items.size(); ++i) {
        if (i == at) Keep(b, i);
        else Moved(b, i);
    }
    for (size_t i = at; i < b.drawables.size(); ++i)
        if (b.drawables[i]) b.drawables[i]->drawIndex_ = i;
    d->drawBucketOrder_ = b.order;
    d->drawBucket_ = static_cast<size_t>(&b - buckets_.data());
    ++count_;
}

// The bucket a drawable was put in: where it was last seen, unless an order made since has moved it.
RenderSystem::Bucket* RenderSystem::BucketOf(WorldDrawable* d) {
    if (d->drawBucket_ < buckets_.size() && buckets_[d->drawBucket_].order == d->drawBucketOrder_)
        return &buckets_[d->drawBucket_];
    auto it = std::lower_bound(buckets_.begin(), buckets_.end(), d->drawBucketOrder_,
                               [](const Bucket& b, int o) { return b.order < o; });
    if (it == buckets_.end() || it->order != d->drawBucketOrder_) return nullptr;
    d->drawBucket_ = static_cast<size_t>(it - buckets_.begin());
    return &*it;
}

RenderSystem::Item* RenderSystem::Find(WorldDrawable* d) {
    Bucket* b = BucketOf(d);
    if (!b || d->drawIndex_ >= b->drawables.size() || b->drawables[d->drawIndex_] != d) return nullptr;
    return &b->items[d->drawIndex_];
}

void RenderSystem::SetRunning(WorldDrawable* d, bool running) {
    if (Item* item = Find(d)) item->flags = static_cast<uint8_t>(running ? item->flags | kRunning : item->flags & ~kRunning);
}

void RenderSystem::Keep(Bucket& b, size_t i) {
    Item& item = b.items[i];
    const bool kept = (item.flags & kSprite) && TransformStore::Get().AttachDrawn(item.slot, &b.places[i]);
    item.flags = static_cast<uint8_t>(kept ? item.flags | kKept : item.flags & ~kKept);
}

void RenderSystem::Moved(Bucket& b, size_t i) {
    if (b.items[i].flags & kKept) TransformStore::Get().MoveDrawn(b.items[i].slot, &b.places[i]);
}

void RenderSystem::Unkeep(Bucket& b, size_t i) {
    if (b.items[i].flags & kKept) TransformStore::Get().DetachDrawn(b.items[i].slot, &b.places[i]);
}

RenderSystem::Item RenderSystem::ItemOf(WorldDrawable* d) {
    Item item{};
    item.slot = d->PlacementSlot();
    if (d->IsRunning()) item.flags |= kRunning;
    if (auto* sprite = dynamic_cast<SpriteDrawer*>(d)) {
        item.flags |= kSprite;
        Resolve(item, sprite->GetState());
    }
    return item;
}

// Pictures keep their size once interned, so the native size is looked up here, once per change,
// and not for every sprite of every frame.
void RenderSystem::Resolve(Item& item, const SpriteDrawer::State& state) {
    item.picture = state.picture;
    const Vec2 size = SpriteDrawer::SizeOf(state);
    item.width = size.x;
    item.height = size.y;
    item.pivotX = state.pivot.x;
    item.pivotY = 1.0f - state.pivot.y;
    item.color = state.color;
    uint8_t flags = item.flags & (kRunning | kSprite | kKept);
    if (state.flipX) flags |= kFlipX;
    if (state.flipY) flags |= kFlipY;
    if (!(state.picture == kNoPicture && state.size.x <= 0) && !(state.color.a <= 0.0f)) flags |= kShows;
    item.flags = flags;
}

void RenderSystem::Refresh(SpriteDrawer* d) {
    if (!d->registered_) return;
    if (Item* item = Find(d)) Resolve(*item, d->GetState());
}

void RenderSystem::Remove(WorldDrawable* d) {
    Bucket* found = BucketOf(d);
    if (!found) return;
    Bucket& b = *found;
    if (d->drawIndex_ >= b.drawables.size() || b.drawables[d->drawIndex_] != d) return;
    Unkeep(b, d->drawIndex_);
    b.items[d->drawIndex_] = Item{};
    b.drawables[d->drawIndex_] = nullptr;
    ++b.dead;
    --count_;
    if (b.dead > 64 && b.dead * 2 > b.items.size()) Compact(b);
}

void RenderSystem::Compact(Bucket& b) {
    if (b.dead == 0) return;
    size_t w = 0;
    for (size_t r = 0; r < b.items.size(); ++r) {
        WorldDrawable* d = b.drawables[r];
        if (!d) continue;
        d->drawIndex_ = w;
        b.drawables[w] = d;
        b.items[w] = b.items[r];
        if (w != r) Moved(b, w);
        ++w;
    }
    b.items.resize(w);
    b.drawables.resize(w);
    b.places.resize(w);
    b.dead = 0;
}

void RenderSystem::Reorder(WorldDrawable* d) {
    Remove(d);
    Add(d);
}

void RenderSystem::Emit(const SpriteDrawer& d, DrawList& list, const CameraView& view) {
    Item item{};
    item.slot = d.PlacementSlot();
    Resolve(item, d.GetState());
    DrawSprite s;
    if ((item.flags & kShows) &&
        SpritePlacer(view).Place(item, TransformStore::DrawnOf(TransformStore::Get().WorldOf(item.slot)), &s))
        list.Add(s);
}

void RenderSystem::Draw(DrawList& list) {
    Camera* cam = Camera::Main();
    if (!cam) return;
    list.clearColor = cam->BackgroundColor();
    Vec3 c = cam->GameObject().GetTransform().Position();
    const CameraView view{c.x, c.y, cam->PixelsPerUnit()};
    const SpritePlacer placer(view);
    TransformStore& store = TransformStore::Get();
    for (const Bucket& b : buckets_) {
        if (b.items.empty()) continue;
        // A crowd's sprites (several megabytes at 10,000 units) cannot stay in the cache until a
        // backend reads them, so they are streamed past it; a scene's few stay there for it.
        if (b.items.size() >= kStreamedFrom) {
            DrawBucket<SpriteStore::Streamed>(b, list, placer, view, store);
            SpritePlacer::Fence();
        } else {
            DrawBucket<SpriteStore::Cached>(b, list, placer, view, store);
        }
    }
}

template <SpriteStore kStore>
void RenderSystem::DrawBucket(const Bucket& b, DrawList& list, const SpritePlacer& placer, const CameraView& view,
                              TransformStore& store) {
    static_assert(DrawArray<DrawSprite>::kAlign % 16 == 0 && sizeof(DrawSprite) % 16 == 0,
                  "every sprite of a draw array lies on 16 bytes, as streamed writes need");
    // Entries sit in drawing order, their placements in creation order, several entries apart.
    // So a sprite reads its placement from the copy the store keeps beside its entry, in the
    // walk's own order, once the store's head says the placement is current (a walking unit
    // brings its drawn parts up to date in its own step, so it nearly always is). Entries and
    // copies are read faster than the hardware fetches ahead on its own, so they are asked for
    // 80 entries ahead: a line from memory takes 150-200 ns to come (more while the machine is
    // busy) and a sprite a few ns to make. The heads, 8 bytes apiece and a unit's parts side by
    // side, come in order at the hardware's own pace.
    constexpr size_t kAhead = 80;
    constexpr uint8_t kDraws = kRunning | kSprite | kShows;
    const Item* items = b.items.data();
    const TransformStore::Drawn* places = b.places.data();
    const size_t n = b.items.size();
    // A bucket's sprites go straight into room made for all of them at once; the places of
    // those off the screen are given back at the end.
    size_t first = list.sprites.size();
    DrawSprite* sprites = list.sprites.Extend(n);
    DrawCommand* commands = list.commands.Extend(n);
    size_t made = 0;
    TransformStore::PlacedView placed = store.Placed();
    auto step = [&](size_t i) __attribute__((always_inline)) {
        const Item& item = items[i];
        if ((item.flags & kDraws) == kDraws) {
            bool shown;
            if (item.flags & kKept) {
                if (!placed(item.slot)) store.EnsurePlaced(item.slot); // which writes the copy too
                shown = placer.template Place<kStore>(item, places[i], sprites + made);
            } else {
                shown = placer.template Place<kStore>(item, TransformStore::DrawnOf(store.WorldOf(item.slot)),
                                                      sprites + made);
            }
            if (shown) {
                commands[made] = {DrawCommand::Kind::Sprite, static_cast<uint32_t>(first + made)};
                ++made;
            }
        } else if ((item.flags & (kRunning | kSprite)) == kRunning) {
            // Anything else adds what it likes, after what this bucket has drawn so far.
            list.sprites.Truncate(first + made);
            list.commands.Truncate(list.commands.size() - (n - made));
            b.drawables[i]->Emit(list, view);
            first = list.sprites.size();
            sprites = list.sprites.Extend(n);
            commands = list.commands.Extend(n);
            made = 0;
            placed = store.Placed();
        }
    };
    size_t i = 0;
    for (; i + kAhead < n; ++i) {
        __builtin_prefetch(items + i + kAhead);
        __builtin_prefetch(places + i + kAhead);
        step(i);
    }
    for (; i < n; ++i) step(i);
    list.sprites.Truncate(first + made);
    list.commands.Truncate(list.commands.size() - (n - made));
}

void RenderSystem::Reset() {
    for (Bucket& b : buckets_)
        for (size_t i = 0; i < b.items.size(); ++i) Unkeep(b, i);
    buckets_.clear();
    count_ = 0;
}

} // namespace platform
