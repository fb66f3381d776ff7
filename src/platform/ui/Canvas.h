#pragma once
// The root of a tree of canvas objects. A screen canvas covers the 1920 x 1080 reference screen; a
// world canvas is a rect of its own size placed on the map by its object's transform (canvas units
// times the object's scale give map units), seen through the main camera. Canvases with a higher
// sorting order draw later and get the pointer first; world canvases draw under screen ones.
// A Canvas below another canvas object is part of that one and adds nothing.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace platform {

enum class RenderMode : uint8_t { ScreenSpace, WorldSpace };

class Canvas final : public Component {
public:
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    RenderMode Mode() const { return mode_; }
    void SetRenderMode(RenderMode mode) { mode_ = mode; }

    // No canvas above it: it is drawn and hit on its own.
    bool IsRootCanvas() const;
    // Canvas units to canvas pixels (y-down); false for a world canvas while there is no camera.
    bool CanvasToScreen(Affine2& out) const;
    // The root object's rect and frame in canvas units (`rect` may be null: defaults).
    void RootLayout(const RectTransform* rect, Affine2& toCanvas, CanvasRect& own) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int sortingOrder_ = 0;
    RenderMode mode_ = RenderMode::ScreenSpace;
};

} // namespace platform
