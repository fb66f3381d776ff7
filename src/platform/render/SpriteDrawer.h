#pragma once
// Draws one picture at its object's place on the map, at the picture's native size (100 pixels to a
// map unit) times the object's scale, turned with the object.
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Color.h"
#include "platform/render/PictureId.h"
#include "platform/render/WorldDrawable.h"

namespace platform {

class SpriteDrawer final : public WorldDrawable {
public:
    static constexpr float kPixelsPerUnit = 100.0f;

    PictureId Picture() const { return picture_; }
    void SetPicture(PictureId id) { picture_ = id; }
    void SetPicture(const std::string& resourcePath);
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    bool FlipX() const { return flipX_; }
    void SetFlipX(bool f) { flipX_ = f; }
    bool FlipY() const { return flipY_; }
    void SetFlipY(bool f) { flipY_ = f; }
    Vec2 Pivot() const { return pivot_; }
    void SetPivot(Vec2 p) { pivot_ = p; } // 0..1 from the picture's left / bottom
    // Size in map units at scale 1; (0, 0) means the picture's native size.
    void SetSize(Vec2 size) { size_ = size; }
    Vec2 Size() const;

    void Emit(DrawList& list, const CameraView& camera) const override;

private:
    PictureId picture_ = kNoPicture;
    Color color_;
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 size_{0, 0};
    bool flipX_ = false, flipY_ = false;
};

} // namespace platform
