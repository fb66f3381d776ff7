/*
 * Splits a canvas-to-screen matrix into scales, an angle and a mirror flag, and lets graphics
 * react to colour changes only when the colour really differs.
 */
#include "platform/ui/Graphic.h"

#include <cmath>

#include "platform/core/SceneObject.h"

namespace platform {

ScreenPlacement ScreenPlacement::Of(const Affine2& m) {
    // Flip back to y-up so angles keep their on-screen sense.
    Vec2 ax{m.a, -m.b}, ay{m.c, -m.d};
    ScreenPlacement p;
    p.scaleX = ax.Magnitude();
    p.scaleY = ay.Magnitude();
    if (ax.x != 0.0f || ax.y != 0.0f) p.rotationDeg = std::atan2(ax.y, ax.x) * kRad2Deg;
    // A negative cross product means the axes swapped handedness; the plain screen matrix (1, 0,
    // 0, -1) gives 1, not mirrored.
    p.mirrored = ax.x * ay.y - ax.y * ay.x < 0.0f;
    return p;
}

void Graphic::SetColor(Color c) {
    if (c == color_) return;
    color_ = c;
    ColorChanged();
}

void Graphic::Awake() { RectTransform::Of(GameObject()); }

} // namespace platform
