#include "platform/render/SpriteDrawer.h"

#include <cmath>

#include "platform/core/TransformStore.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/DrawList.h"

namespace platform {

void SpriteDrawer::SetPicture(const std::string& resourcePath) { picture_ = PictureRegistry::Intern(resourcePath); }

Vec2 SpriteDrawer::Size() const {
    if (size_.x > 0 || size_.y > 0) return size_;
    const PictureEntry& e = PictureRegistry::Get(picture_);
    return {e.width / kPixelsPerUnit, e.height / kPixelsPerUnit};
}

void SpriteDrawer::Emit(DrawList& list, const CameraView& camera) const {
    if (picture_ == kNoPicture && size_.x <= 0) return;
    if (color_.a <= 0.0f) return;
    const TransformStore::World& t = TransformStore::Get().WorldOf(PlacementSlot());
    const Vec3 scale = t.scale;
    Vec2 size = Size();
    float ppu = camera.pixelsPerUnit;
    float w = size.x * std::fabs(scale.x) * ppu;
    float h = size.y * std::fabs(scale.y) * ppu;
    if (w <= 0.0f || h <= 0.0f) return;
    Vec2 at{(t.matrix.tx - camera.centerX) * ppu + kReferenceWidth * 0.5f,
            kReferenceHeight * 0.5f - (t.matrix.ty - camera.centerY) * ppu};
    // Off-screen sprites cost the backend nothing if they never reach it.
    float reach = w + h;
    if (at.x + reach < 0 || at.x - reach > kReferenceWidth || at.y + reach < 0 || at.y - reach > kReferenceHeight)
        return;
    DrawSprite s;
    s.picture = picture_;
    s.x = at.x;
    s.y = at.y;
    s.width = w;
    s.height = h;
    s.pivotX = pivot_.x;
    s.pivotY = 1.0f - pivot_.y;
    s.rotationDeg = t.rotation;
    s.color = color_;
    s.flipX = flipX_ != (scale.x < 0);
    s.flipY = flipY_ != (scale.y < 0);
    list.Add(s);
}

} // namespace platform
