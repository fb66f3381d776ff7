/*
 * Turns a sprite, its colours and its fill settings into one DrawSprite per EmitDraw call, or none
 * when nothing would show. The setters store state and clean bad fill numbers on the way in, so
 * EmitDraw passes them on without further checks. Placement comes from the caller with each call
 * and is not kept.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace platform {

void Image::SetSprite(const std::string& resourcePath) { sprite_ = PictureRegistry::Intern(resourcePath); }

void Image::SetFillAmount(float amount) {
    // Comparisons with NaN are false, so the clamp below would let it through.
    if (std::isnan(amount)) {
        Log::Warning("image '" + GameObject().Name() + "': fill amount is not a number, using 0");
        amount = 0;
    }
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetFillOrigin(int origin) {
    // Checked against the widest method (radial) so the order of the setters does not matter.
    constexpr int highest = 3;
    if (origin < 0 || origin > highest) {
        Log::Warning("image '" + GameObject().Name() + "': fill origin " + std::to_string(origin) +
                     " is out of range, clamped");
        origin = std::clamp(origin, 0, highest);
    }
    fillOrigin_ = origin;
}

Color Image::DrawnColor() const {
    return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
}

void Image::EmitDraw(DrawList& list, const Affine2& toScreen, const CanvasRect& rect) {
    Color c = DrawnColor();
    if (c.a <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return;
    // A Filled image whose method is None is drawn whole, so a fill amount of 0 does not hide it.
    bool filled = type_ == ImageType::Filled && fillMethod_ != FillMethod::None;
    if (filled && fillAmount_ <= 0.0f) return;

    float w = rect.width, h = rect.height;
    if (preserveAspect_ && sprite_ != kNoPicture) {
        const PictureEntry& e = PictureRegistry::Get(sprite_);
        if (e.width > 0 && e.height > 0) {
            float aspect = static_cast<float>(e.width) / static_cast<float>(e.height);
            // A square picture in a 200 x 100 rect: 2 is above the aspect of 1, so w becomes 100.
            // In a 100 x 200 rect h becomes 100 instead.
            if (w / h > aspect) w = h * aspect;
            else h = w / aspect;
        }
    }
    ScreenPlacement p = ScreenPlacement::Of(toScreen);
    if (p.scaleX == 0.0f || p.scaleY == 0.0f) return;

    DrawSprite s;
    s.picture = sprite_;
    Vec2 at = toScreen.Apply({0, 0}); // the frame's origin is the pivot
    s.x = at.x;
    s.y = at.y;
    s.width = w * p.scaleX;
    s.height = h * p.scaleY;
    // Taken from the full rect, not the shrunken w and h, so the pivot stays put while the picture
    // shrinks. An x of -50 in a width of 200 gives 0.25; the y share is turned over for y-down
    // pixels, so 0.25 from the bottom becomes 0.75.
    s.pivotX = -rect.x / rect.width;
    s.pivotY = 1.0f - (-rect.y / rect.height);
    s.rotationDeg = p.rotationDeg;
    s.color = c;
    s.flipY = p.mirrored;
    if (filled) {
        s.fill = fillMethod_;
        s.fillAmount = fillAmount_;
        s.fillOrigin = fillOrigin_;
        s.fillClockwise = fillClockwise_;
    }
    list.Add(s);
}

} // namespace platform
