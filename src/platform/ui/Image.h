#pragma once
// A picture (or a plain coloured rect) filling its object's rect. Filled images show part of the
// picture (health bars, cooldown wheels).
#include <cstdint>
#include <string>

#include "platform/render/DrawList.h"
#include "platform/render/PictureId.h"
#include "platform/ui/Graphic.h"

namespace platform {

enum class ImageType : uint8_t { Simple, Filled };

class Image final : public Graphic {
public:
    Image() : Graphic(true) {}

    PictureId Sprite() const { return sprite_; }
    void SetSprite(PictureId id) { sprite_ = id; }
    void SetSprite(const std::string& resourcePath); // "" = no picture
    ImageType Type() const { return type_; }
    void SetType(ImageType t) { type_ = t; }
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount); // clamped to 0..1
    // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin);
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool on) { fillClockwise_ = on; }
    // Keeps the picture's own proportions inside the rect, shrinking toward the pivot.
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }
    // Multiplies the colour; buttons drive it for their pressed and disabled looks.
    Color Tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }
    // Colour times tint: what is drawn.
    Color DrawnColor() const;

    void EmitDraw(DrawList& list, const Affine2& toScreen, const CanvasRect& rect) override;

private:
    PictureId sprite_ = kNoPicture;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
    Color tint_ = Color::White();
};

} // namespace platform
