#pragma once
// Something a canvas draws in its object's rect: a picture or a text. A graphic that is a raycast
// target takes the pointer where it lies, so a tap there never reaches the map.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/render/Color.h"
#include "platform/ui/RectTransform.h"

namespace platform {

struct DrawList;

// How a frame (its rect's frame to canvas pixels) lands on the screen, as a sprite or text sees it.
struct ScreenPlacement {
    float rotationDeg = 0; // counter-clockwise on screen
    float scaleX = 1, scaleY = 1;
    bool mirrored = false; // an odd number of negative scales on the way
    static ScreenPlacement Of(const Affine2& toScreen);
};

class Graphic : public Component {
public:
    Color GetColor() const { return color_; }
    void SetColor(Color c);
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }
    RectTransform& GetRectTransform() { return RectTransform::Of(GameObject()); }

    void Awake() override;

    // Internal (canvas system): `toScreen` maps the rect's frame to canvas pixels, `rect` is about the pivot.
    virtual void EmitDraw(DrawList& list, const Affine2& toScreen, const CanvasRect& rect) = 0;

protected:
    explicit Graphic(bool raycastTarget) : raycastTarget_(raycastTarget) {}
    virtual void ColorChanged() {}

    Color color_ = Color::White();
    bool raycastTarget_;
};

} // namespace platform
