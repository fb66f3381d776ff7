/*
 * Works out where a rect lies by climbing to its root canvas and laying out each rect on the way
 * back down. LocalToCanvas does the climb, Layout is one step of it, and LocalToScreen adds the
 * canvas's own placement; the queries for size, bounds, corners and hits read their answers from
 * these. No result is cached here, so each query repeats the climb and sees the current anchors,
 * parents and scales.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace platform {

RectTransform& RectTransform::Of(SceneObject& object) {
    if (RectTransform* rt = object.GetComponent<RectTransform>()) return *rt;
    return *object.AddComponent<RectTransform>();
}

void RectTransform::SetStretch() {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    anchoredPosition_ = {};
    sizeDelta_ = {};
}

// Solves Layout's size formula for sizeDelta_, so the size holds only while the parent keeps its
// present size. With anchors 0 to 1 across a 1920 wide parent, a width of 1000 stores -920.
// Anchors that meet in a point have no span and skip the climb; with no rect above, the span is 0.
void RectTransform::SetSize(float width, float height) {
    Vec2 span{};
    if (anchorMin_ != anchorMax_) {
        CanvasRect parent{};
        for (Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
            if (RectTransform* p = t->GameObject().GetComponent<RectTransform>()) {
                Affine2 unused;
                p->LocalToCanvas(unused, parent);
                break;
            }
        }
        span = {(anchorMax_.x - anchorMin_.x) * parent.width, (anchorMax_.y - anchorMin_.y) * parent.height};
    }
    sizeDelta_ = {width - span.x, height - span.y};
}

Vec2 RectTransform::Size() const {
    CanvasRect r = LocalRect();
    return {r.width, r.height};
}

// In a 1920 x 1080 parent at {0, 0}, centred anchors and pivot with offset {0, 100} and size delta
// {100, 100} give at = {960, 640} and own = {-50, -50, 100, 100}.
void RectTransform::Layout(const CanvasRect& parent, CanvasRect& own, Affine2& toParent) const {
    Vec2 lo{parent.x + anchorMin_.x * parent.width, parent.y + anchorMin_.y * parent.height};
    Vec2 hi{parent.x + anchorMax_.x * parent.width, parent.y + anchorMax_.y * parent.height};
    Vec2 size{hi.x - lo.x + sizeDelta_.x, hi.y - lo.y + sizeDelta_.y};
    Vec2 at{lo.x + (hi.x - lo.x) * pivot_.x + anchoredPosition_.x,
            lo.y + (hi.y - lo.y) * pivot_.y + anchoredPosition_.y};
    own = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    const Transform& t = GetTransform();
    toParent = Affine2::Trs(at, t.LocalRotation(), {t.LocalScale().x, t.LocalScale().y});
}

// Recursive: a root canvas ends the climb, and each level multiplies its own step onto its
// parent's transform. Off a canvas it returns false yet still fills `own` and `toCanvas`, which
// LocalRect and Rect rely on, as they ignore the result.
bool RectTransform::LocalToCanvas(Affine2& toCanvas, CanvasRect& own, Canvas** canvas) const {
    if (Canvas* c = GameObject().GetComponent<Canvas>(); c && c->IsRootCanvas()) {
        c->RootLayout(this, toCanvas, own);
        if (canvas) *canvas = c;
        return true;
    }
    // Objects without a rect in between are passed through: the nearest rect above is the parent.
    for (Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
        RectTransform* p = t->GameObject().GetComponent<RectTransform>();
        if (!p) continue;
        Affine2 parentToCanvas;
        CanvasRect parent;
        // A parent on no canvas means this rect is on none either; the parent's layout is dropped
        // and the empty rect below is used.
        if (!p->LocalToCanvas(parentToCanvas, parent, canvas)) break;
        Affine2 toParent;
        Layout(parent, own, toParent);
        toCanvas = parentToCanvas * toParent;
        return true;
    }
    Affine2 toParent;
    Layout(CanvasRect{}, own, toParent);
    toCanvas = toParent;
    if (canvas) *canvas = nullptr;
    return false;
}

bool RectTransform::LocalToScreen(Affine2& toScreen, CanvasRect& own) const {
    Canvas* canvas = nullptr;
    Affine2 toCanvas;
    if (!LocalToCanvas(toCanvas, own, &canvas)) return false;
    Affine2 canvasToScreen;
    if (!canvas->CanvasToScreen(canvasToScreen)) return false;
    // The right-hand factor applies first: rect frame to canvas units, then units to pixels.
    toScreen = canvasToScreen * toCanvas;
    return true;
}

CanvasRect RectTransform::LocalRect() const {
    Affine2 unused;
    CanvasRect own;
    LocalToCanvas(unused, own);
    return own;
}

CanvasRect RectTransform::Rect() const {
    Affine2 m;
    CanvasRect own;
    LocalToCanvas(m, own);
    // All four corners are needed, since rotation can make any of them the extreme: a 200 x 100
    // rect turned by 90 degrees has bounds of 100 x 200.
    Vec2 c[4] = {m.Apply(own.Min()), m.Apply({own.x, own.y + own.height}), m.Apply(own.Max()),
                 m.Apply({own.x + own.width, own.y})};
    Vec2 lo = c[0], hi = c[0];
    for (Vec2 p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::ScreenCorners(std::array<Vec2, 4>& corners) const {
    Affine2 m;
    CanvasRect own;
    if (!LocalToScreen(m, own)) return false;
    corners = {m.Apply(own.Min()), m.Apply({own.x, own.y + own.height}), m.Apply(own.Max()),
               m.Apply({own.x + own.width, own.y})};
    return true;
}

Vec2 RectTransform::ScreenCenter() const {
    Affine2 m;
    CanvasRect own;
    // A rect that cannot be placed answers {0, 0}, which looks like a real point; ScreenCorners
    // reports the failure instead.
    if (!LocalToScreen(m, own)) return {};
    return m.Apply(own.Center());
}

bool RectTransform::ContainsScreenPoint(Vec2 canvasPixels) const {
    Affine2 m;
    CanvasRect own;
    if (!LocalToScreen(m, own)) return false;
    if (m.a * m.d - m.b * m.c == 0.0f) return false; // squashed flat: covers nothing
    // Bringing the point into the rect's own frame lets one upright test serve rotated and scaled
    // rects.
    return own.Contains(m.Inverse().Apply(canvasPixels));
}

Canvas* RectTransform::GetCanvas() const {
    Canvas* canvas = nullptr;
    Affine2 m;
    CanvasRect own;
    LocalToCanvas(m, own, &canvas);
    return canvas;
}

} // namespace platform
