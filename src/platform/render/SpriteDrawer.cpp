/*
 * Hands a sprite's changed state to the render system and works out its size in map units.
 */
#include "platform/render/SpriteDrawer.h"

#include "platform/render/RenderSystem.h"
#include "platform/render/DrawList.h"

namespace platform {

void SpriteDrawer::SetPicture(const std::string& resourcePath) { SetPicture(PictureRegistry::Intern(resourcePath)); }

// Before registration this changes nothing; adding the drawer later reads its whole state.
void SpriteDrawer::Publish() { RenderSystem::Get().Refresh(this); }

Vec2 SpriteDrawer::SizeOf(const State& state) {
    // One positive side is enough: (2, 0) is returned as is, and its zero height draws nothing.
    if (state.size.x > 0 || state.size.y > 0) return state.size;
    const PictureEntry& e = PictureRegistry::Get(state.picture);
    return {e.width / kPixelsPerUnit, e.height / kPixelsPerUnit};
}

void SpriteDrawer::Emit(DrawList& list, const CameraView& camera) const { RenderSystem::Emit(*this, list, camera); }

} // namespace platform
