#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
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
    if (it == buckets_.end() || it->order != order) it = buckets_.insert(it, Bucket{order, {}, 0});
    return *it;
}

void RenderSystem::Add(WorldDrawable* d) {
    Bucket& b = BucketFor(d->SortingOrder());
    uint64_t seq = d->GameObject().CreationSeq();
    auto seqOf = [](const WorldDrawable* w) { return w ? w->GameObject().CreationSeq() : 0; };
    size_t at = b.items.size();
    // Almost always the newest object: it goes last. An older one (its order changed) is slotted in.
    if (at > 0 && b.items.back().drawable && seqOf(b.items.back().drawable) > seq) {
        Compact(b);
        at = static_cast<size_t>(
            std::upper_bound(b.items.begin(), b.items.end(), seq,
                             [&](uint64_t s, const Item& w) { return s < seqOf(w.drawable); }) -
            b.items.begin());
    }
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
    Item item{d, d->IsRunning(), false, d->PlacementSlot(), {}};
    if (auto* sprite = dynamic_cast<SpriteDrawer*>(d)) {
        item.sprite = true;
        item.state = sprite->GetState();
    }
    return item;
}

void RenderSystem::Refresh(SpriteDrawer* d) {
    if (!d->registered_) return;
    if (Item* item = Find(d)) item->state = d->GetState();
}

void RenderSystem::Remove(WorldDrawable* d) {
    auto it = std::lower_bound(buckets_.begin(), buckets_.end(), d->drawBucketOrder_,
                               [](const Bucket& b, int o) { return b.order < o; });
    if (it == buckets_.end() || it->order != d->drawBucketOrder_) return;
    Bucket& b = *it;
    if (d->drawIndex_ >= b.items.size() || b.items[d->drawIndex_].drawable != d) return;
    b.items[d->drawIndex_] = Item{nullptr, false, false, 0, {}};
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

void RenderSystem::Draw(DrawList& list) {
    Camera* cam = Camera::Main();
    if (!cam) return;
    list.clearColor = cam->BackgroundColor();
    Vec3 c = cam->GameObject().GetTransform().Position();
    CameraView view{c.x, c.y, cam->PixelsPerUnit()};
    for (const Bucket& b : buckets_)
        for (const Item& item : b.items) {
            if (!item.running) continue;
            if (item.sprite) SpriteDrawer::Emit(item.state, item.slot, list, view);
            else item.drawable->Emit(list, view);
        }
}

void RenderSystem::Reset() {
    buckets_.clear();
    count_ = 0;
}

} // namespace platform
