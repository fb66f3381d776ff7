#pragma once
// Where a canvas object sits: a rect laid out against its parent's rect by anchors, pivot, an offset
// and a size. Canvas units are y-up with (0, 0) at the bottom left; a screen canvas is 1920 x 1080.
// The object's Transform adds only scale and rotation (about the pivot, passed on to children); its
// position is not used on a canvas.
#include <array>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace platform {

class Canvas;
class SceneObject;

struct CanvasRect {
    float x = 0, y = 0, width = 0, height = 0; // bottom left corner and size
    constexpr Vec2 Min() const { return {x, y}; }
    constexpr Vec2 Max() const { return {x + width, y + height}; }
    constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    constexpr bool operator==(const CanvasRect&) const = default;
};

class RectTransform final : public Component {
public:
    // The object's rect, added when it has none yet.
    static RectTransform& Of(SceneObject& object);

    Vec2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vec2 v) { anchorMin_ = v; }
    Vec2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vec2 v) { anchorMax_ = v; }
    Vec2 Pivot() const { return pivot_; }
    void SetPivot(Vec2 v) { pivot_ = v; }
    // Offset of the pivot from the point the anchors pick in the parent's rect.
    Vec2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vec2 v) { anchoredPosition_ = v; }
    // The rect's size minus the span of its anchors.
    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 v) { sizeDelta_ = v; }

    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    // Fills the parent exactly.
    void SetStretch();
    // Gives the rect this size with its current anchors (stretched anchors need the parent laid out).
    void SetSize(float width, float height);
    Vec2 Size() const;

    // The rect about its own pivot, before scale and rotation.
    CanvasRect LocalRect() const;
    // The rect in canvas units (y-up): the bounds of its corners after every scale and rotation above
    // it. World canvases measure from their root's pivot. Not on a canvas: laid out in an empty parent.
    CanvasRect Rect() const;
    // Corners in canvas pixels (y-down): bottom left, top left, top right, bottom right. False when
    // the object is on no canvas or its canvas cannot be placed (a world canvas with no camera).
    bool ScreenCorners(std::array<Vec2, 4>& corners) const;
    Vec2 ScreenCenter() const;
    bool ContainsScreenPoint(Vec2 canvasPixels) const;
    // The root canvas this object lies on, or null.
    Canvas* GetCanvas() const;

    // Internal (canvas system, widgets): lays this rect out in its parent's rect. `own` is about the
    // pivot; `toParent` maps it into the parent's frame.
    void Layout(const CanvasRect& parent, CanvasRect& own, Affine2& toParent) const;
    // This object's frame to its canvas's units, and its rect in that frame.
    bool LocalToCanvas(Affine2& toCanvas, CanvasRect& own, Canvas** canvas = nullptr) const;
    // This object's frame to canvas pixels (y-down).
    bool LocalToScreen(Affine2& toScreen, CanvasRect& own) const;

private:
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{};
    Vec2 sizeDelta_{100, 100};
};

} // namespace platform
