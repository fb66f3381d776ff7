#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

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
    auto it = std::lower_bound(buckets_.begin(), buckets_.end(), order,
                               [](const Bucket& b, int o) { return b.order < o; });
    if (it == buckets_.end() || it->order != order) it = buckets_.insert(it, Bucket{order, {}, 0, 0});
    return *it;
}

void RenderSystem::Add(WorldDrawable* d) {
    Bucket& b = BucketFor(d->SortingOrder());
    uint64_t seq = d->GameObject().CreationSeq();
    auto seqOf = [](const WorldDrawable* w) { return w ? w->GameObject().CreationSeq() : 0; };
    size_t at = b.items.size();
    // Almost always the newest object: it goes last. An older one (its order changed) is slotted in.
    // Compared with the newest ever added, not with the last entry, which may be a removed one.
    if (seq < b.newest) {
        Compact(b);
        at = static_cast<size_t>(
            std::upper_bound(b.items.begin(), b.items.end(), seq,
                             [&](uint64_t s, const Item& w) { return s < seqOf(w.drawable); }) -
            b.items.begin());
    }
    b.newest = std::max(b.newest, seq);
    b.items.insert(b.items.begin() + static_cast<std::ptrdiff_t>(at), ItemOf(d));
    for (size_t i = at; i < b.items.size(); ++i)
        if (b.items[i].drawable) b.items[i].drawable->drawIndex_ = i;
    d->drawBucketOrder_ = b.order;
    ++count_;
}

RenderSystem::Item* RenderSystem::Find(WorldDrawable* d) {
    auto it = std::lower_bound(buckets_.begin(), buckets_.end(), d->drawBucketOrder_,
                               [](const Bucket& b, int o) { return b.order < o; });
    if (it == buckets_.end() || it->order != d->drawBucketOrder_) return nullptr;
    if (d->drawIndex_ >= it->items.size() || it->items[d->drawIndex_].drawable != d) return nullptr;
    return &it->items[d->drawIndex_];
}

void RenderSystem::SetRunning(WorldDrawable* d, bool running) {
    if (Item* item = Find(d)) item->running = running;
}

RenderSystem::Item RenderSystem::ItemOf(WorldDrawable* d) {
    Item item{};
    item.drawable = d;
    item.slot = d->PlacementSlot();
    item.running = d->IsRunning();
    if (auto* sprite = dynamic_cast<SpriteDrawer*>(d)) {
        item.sprite = true;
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
    item.flipX = state.flipX;
    item.flipY = state.flipY;
    item.shows = !(state.picture == kNoPicture && state.size.x <= 0) && !(state.color.a <= 0.0f);
}

void RenderSystem::Refresh(SpriteDrawer* d) {
    if (!d->registered_) return;
    if (Item* item = Find(d)) Resolve(*item, d->GetState());
}

void RenderSystem::Remove(WorldDrawable* d) {
    auto it = std::lower_bound(buckets_.begin(), buckets_.end(), d->drawBucketOrder_,
                               [](const Bucket& b, int o) { return b.order < o; });
    if (it == buckets_.end() || it->order != d->drawBucketOrder_) return;
    Bucket& b = *it;
    if (d->drawIndex_ >= b.items.size() || b.items[d->drawIndex_].drawable != d) return;
    b.items[d->drawIndex_] = Item{};
    ++b.dead;
    --count_;
    if (b.dead > 64 && b.dead * 2 > b.items.size()) Compact(b);
}

void RenderSystem::Compact(Bucket& b) {
    if (b.dead == 0) return;
    size_t w = 0;
    for (size_t r = 0; r < b.items.size(); ++r) {
        if (!b.items[r].drawable) continue;
        b.items[r].drawable->drawIndex_ = w;
        b.items[w++] = b.items[r];
    }
    b.items.resize(w);
    b.dead = 0;
}

void RenderSystem::Reorder(WorldDrawable* d) {
    Remove(d);
    Add(d);
}

// The sprite of one entry, if it shows on the screen. Inlined into the frame's pass: thousands a frame.
__attribute__((always_inline)) inline void RenderSystem::EmitSprite(const Item& item, TransformStore& store, DrawList& list, const CameraView& view) {
    const float ppu = view.pixelsPerUnit;
    const TransformStore::World& t = store.WorldOf(item.slot);
    const Vec3 scale = t.scale;
    const float w = item.width * std::fabs(scale.x) * ppu;
    const float h = item.height * std::fabs(scale.y) * ppu;
    if (w <= 0.0f || h <= 0.0f) return;
    const float x = (t.matrix.tx - view.centerX) * ppu + kReferenceWidth * 0.5f;
    const float y = kReferenceHeight * 0.5f - (t.matrix.ty - view.centerY) * ppu;
    // Off-screen sprites cost the backend nothing if they never reach it.
    const float reach = w + h;
    if (x + reach < 0 || x - reach > kReferenceWidth || y + reach < 0 || y - reach > kReferenceHeight)
        return;
    DrawSprite s;
    s.picture = item.picture;
    s.x = x;
    s.y = y;
    s.width = w;
    s.height = h;
    s.pivotX = item.pivotX;
    s.pivotY = item.pivotY;
    s.rotationDeg = t.rotation;
    s.color = item.color;
    s.flipX = item.flipX != (scale.x < 0);
    s.flipY = item.flipY != (scale.y < 0);
    list.Add(s);
}

void RenderSystem::Emit(const SpriteDrawer& d, DrawList& list, const CameraView& view) {
    Item item{};
    item.slot = d.PlacementSlot();
    Resolve(item, d.GetState());
    if (item.shows) EmitSprite(item, TransformStore::Get(), list, view);
}

void RenderSystem::Draw(DrawList& list) {
    Camera* cam = Camera::Main();
    if (!cam) return;
    list.clearColor = cam->BackgroundColor();
    Vec3 c = cam->GameObject().GetTransform().Position();
    CameraView view{c.x, c.y, cam->PixelsPerUnit()};
    TransformStore& store = TransformStore::Get();
    for (const Bucket& b : buckets_)
        for (const Item& item : b.items) {
            if (!item.running) continue;
            if (!item.sprite) {
                item.drawable->Emit(list, view);
                continue;
            }
            if (item.shows) EmitSprite(item, store, list, view);
        }
}

void RenderSystem::Reset() {
    buckets_.clear();
    count_ = 0;
}

} // namespace platform
