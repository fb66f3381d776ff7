/*
 * Ties a drawable's life to the render system: construction and destruction keep the count, Awake
 * adds it to the lists and OnDestroy takes it out. Between those two, order and running changes
 * are passed on.
 */
#include "platform/render/WorldDrawable.h"

#include "platform/core/SceneObject.h"
#include "platform/render/RenderSystem.h"

namespace platform {

// Counted, so the render system knows how many drawables could still wake into its lists.
WorldDrawable::WorldDrawable() {
    hearsRunning_ = true;
    ++RenderSystem::Get().drawables_;
}
WorldDrawable::~WorldDrawable() { --RenderSystem::Get().drawables_; }

void WorldDrawable::SetSortingOrder(int order) {
    // Before Awake the order is only stored, since there is no list entry to move yet.
    if (order == sortingOrder_) return;
    sortingOrder_ = order;
    if (registered_) RenderSystem::Get().Reorder(this);
}

void WorldDrawable::Awake() {
    placementSlot_ = GameObject().GetTransform().Slot();
    registered_ = true;
    RenderSystem::Get().Add(this);
}

void WorldDrawable::OnRunningChanged() {
    if (registered_) RenderSystem::Get().SetRunning(this, IsRunning());
}

void WorldDrawable::OnDestroy() {
    if (registered_) RenderSystem::Get().Remove(this);
    registered_ = false;
}

} // namespace platform
