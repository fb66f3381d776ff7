#include "platform/render/Camera.h"

#include <algorithm>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/render/DrawList.h"

namespace platform {
namespace {
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cams;
    return cams;
}
} // namespace

Camera* Camera::Main() {
    auto& cams = EnabledCameras();
    // Asked several times a frame, and there is nearly always the one camera: it is the answer
    // whatever its tag, without a look at its object.
    if (cams.size() == 1) return cams.front();
    for (Camera* c : cams)
        if (c->GameObject().CompareTag("MainCamera")) return c;
    return cams.empty() ? nullptr : cams.front();
}

void Camera::OnEnable() { EnabledCameras().push_back(this); }

void Camera::OnDisable() {
    auto& cams = EnabledCameras();
    cams.erase(std::remove(cams.begin(), cams.end(), this), cams.end());
}

float Camera::PixelsPerUnit() const { return (kReferenceHeight * 0.5f) / orthographicSize_; }

Vec2 Camera::WorldToScreen(Vec3 world) const {
    Vec3 c = GameObject().GetTransform().Position();
    float ppu = PixelsPerUnit();
    return {(world.x - c.x) * ppu + kReferenceWidth * 0.5f, kReferenceHeight * 0.5f - (world.y - c.y) * ppu};
}

Vec3 Camera::ScreenToWorld(Vec2 screen) const {
    Vec3 c = GameObject().GetTransform().Position();
    float ppu = PixelsPerUnit();
    return {(screen.x - kReferenceWidth * 0.5f) / ppu + c.x, (kReferenceHeight * 0.5f - screen.y) / ppu + c.y, 0};
}

} // namespace platform
