#include "platform/ui/Canvas.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/ui/CanvasSystem.h"

namespace platform {

bool Canvas::IsRootCanvas() const {
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (t->GameObject().GetComponent<Canvas>()) return false;
    return true;
}

bool Canvas::CanvasToScreen(Affine2& out) const {
    if (mode_ == RenderMode::ScreenSpace) {
        out = {1, 0, 0, -1, 0, static_cast<float>(kReferenceHeight)};
        return true;
    }
    const Camera* camera = Camera::Main();
    if (!camera) return false;
    // The camera is a flat projection, so three points pin it down; sample a long way apart so a
    // tiny canvas-to-map scale keeps its precision.
    constexpr float kSpan = 100.0f;
    const Transform& t = GetTransform();
    Affine2 toWorld = t.LocalToWorld();
    float z = t.Position().z;
    auto project = [&](Vec2 p) {
        Vec2 w = toWorld.Apply(p);
        return camera->WorldToScreen(Vec3{w.x, w.y, z});
    };
    Vec2 o = project({0, 0});
    Vec2 ex = (project({kSpan, 0}) - o) / kSpan;
    Vec2 ey = (project({0, kSpan}) - o) / kSpan;
    out = {ex.x, ex.y, ey.x, ey.y, o.x, o.y};
    return true;
}

void Canvas::RootLayout(const RectTransform* rect, Affine2& toCanvas, CanvasRect& own) const {
    Vec2 pivot = rect ? rect->Pivot() : Vec2{0.5f, 0.5f};
    if (mode_ == RenderMode::WorldSpace) {
        // The transform already places the root on the map; canvas units start at its pivot.
        Vec2 size = rect ? rect->SizeDelta() : Vec2{100, 100};
        own = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
        toCanvas = {};
        return;
    }
    constexpr float w = kReferenceWidth, h = kReferenceHeight;
    own = {-pivot.x * w, -pivot.y * h, w, h};
    const Transform& t = GetTransform();
    toCanvas = Affine2::Trs({pivot.x * w, pivot.y * h}, t.LocalRotation(), {t.LocalScale().x, t.LocalScale().y});
}

void Canvas::Awake() { RectTransform::Of(GameObject()); }
void Canvas::OnEnable() { CanvasSystem::Get().Register(this); }
void Canvas::OnDisable() { CanvasSystem::Get().Unregister(this); }

} // namespace platform
