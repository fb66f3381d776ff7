#pragma once
// Anything drawn on the map: kept in one list ordered by drawing order, then by creation, so the
// frame never sorts thousands of sprites.
#include <cstddef>
#include <cstdint>

#include "platform/core/Component.h"

namespace platform {

struct CameraView;
struct DrawList;

class WorldDrawable : public Component {
public:
    WorldDrawable();
    ~WorldDrawable() override;
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);

    void Awake() override;
    void OnDestroy() override;
    void OnRunningChanged() override;
    // Adds this frame's commands; called only while active and enabled.
    virtual void Emit(DrawList& list, const CameraView& camera) const = 0;

    // The object's entry in the placement store, taken once: drawing reads thousands of placements
    // a frame and should not go through the scene object for each.
    uint32_t PlacementSlot() const { return placementSlot_; }

private:
    friend class RenderSystem;
    int sortingOrder_ = 0;
    int drawBucketOrder_ = 0;
    size_t drawBucket_ = 0; // where its bucket last stood among the others: a page turn finds it at once
    size_t drawIndex_ = 0;
    uint32_t placementSlot_ = 0;
    bool registered_ = false;
};

} // namespace platform
