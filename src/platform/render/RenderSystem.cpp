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

namespace {
bool Before(int order, uint64_t seq, int o2, uint64_t s2) { return order != o2 ? order < o2 : seq < s2; }
} // namespace

void RenderSystem::Add(WorldDrawable* d) {
    int order = d->SortingOrder();
    uint64_t seq = d->GameObject().CreationSeq();
    auto it = std::upper_bound(drawables_.begin(), drawables_.end(), Slot{order, seq, d},
                               [](const Slot& a, const Slot& b) { return Before(a.order, a.seq, b.order, b.seq); });
    drawables_.insert(it, Slot{order, seq, d});
}

void RenderSystem::Remove(WorldDrawable* d) {
    auto it = std::find_if(drawables_.begin(), drawables_.end(), [d](const Slot& s) { return s.drawable == d; });
    if (it != drawables_.end()) drawables_.erase(it);
}

void RenderSystem::Reorder(WorldDrawable* d) {
    Remove(d);
    Add(d);
}

void RenderSystem::Draw(DrawList& list) {
    Camera* cam = Camera::Main();
    if (!cam) return;
    list.clearColor = cam->BackgroundColor();
    for (const Slot& s : drawables_) {
        const WorldDrawable* d = s.drawable;
        if (d->Enabled() && d->GameObject().ActiveInHierarchy()) d->Emit(list, *cam);
    }
}

void RenderSystem::Reset() { drawables_.clear(); }

} // namespace platform
