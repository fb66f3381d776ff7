#include "platform/render/SpriteDrawer.h"

#include <cmath>

#include "platform/core/TransformStore.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/DrawList.h"

namespace platform {

void SpriteDrawer::SetPicture(const std::string& resourcePath) { SetPicture(PictureRegistry::Intern(resourcePath)); }

void SpriteDrawer::Publish() { RenderSystem::Get().Refresh(this); }

Vec2 SpriteDrawer::SizeOf(const State& state) {
    if (state.size.x > 0 || state.size.y > 0) return state.size;
    const PictureEntry& e = PictureRegistry::Get(state.picture);
    return {e.width / kPixelsPerUnit, e.height / kPixelsPerUnit};
}

void SpriteDrawer::Emit(DrawList& list, const CameraView& camera) const { Emit(state_, PlacementSlot(), list, camera); }

void SpriteDrawer::Emit(const State& state, uint32_t slot, DrawList& list, const CameraView& camera) {
    if (state.picture == kNoPicture && state.size.x <= 0) return;
    if (state.color.a <= 0.0f) return;
    const TransformStore::World& t = TransformStore::Get().WorldOf(slot);
    const Vec3 scale = t.scale;
    Vec2 size = SizeOf(state);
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
    s.picture = state.picture;
    s.x = at.x;
    s.y = at.y;
    s.width = w;
    s.height = h;
    s.pivotX = state.pivot.x;
    s.pivotY = 1.0f - state.pivot.y;
    s.rotationDeg = t.rotation;
    s.color = state.color;
    s.flipX = state.flipX != (scale.x < 0);
    s.flipY = state.flipY != (scale.y < 0);
    list.Add(s);
}

} // namespace platform
