#include "platform/ui/CanvasSystem.h"

#include <algorithm>
#include <typeinfo>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/DrawList.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace platform {
namespace {

// Whether a kind of component is a graphic, worked out once per kind: a tap looks at every
// component of every shown widget, and a cast for each was most of what the built-in player's
// taps cost. Kinds are told apart by their type's identity, so the answer is the cast's own.
Graphic* AsGraphic(Component* c) {
    struct Kind {
        const std::type_info* type;
        bool graphic;
    };
    static std::vector<Kind> kinds;
    const std::type_info* type = &typeid(*c);
    for (const Kind& k : kinds)
        if (k.type == type) return k.graphic ? static_cast<Graphic*>(c) : nullptr;
    Graphic* g = dynamic_cast<Graphic*>(c);
    kinds.push_back({type, g != nullptr});
    return g;
}

} // namespace

CanvasSystem& CanvasSystem::Get() {
    static CanvasSystem system;
    return system;
}

void CanvasSystem::Register(Canvas* canvas) {
    if (std::find(registered_.begin(), registered_.end(), canvas) == registered_.end()) registered_.push_back(canvas);
}

void CanvasSystem::Unregister(Canvas* canvas) {
    registered_.erase(std::remove(registered_.begin(), registered_.end(), canvas), registered_.end());
    sorted_.erase(std::remove(sorted_.begin(), sorted_.end(), canvas), sorted_.end());
}

void CanvasSystem::Reset() {
    registered_.clear();
    sorted_.clear();
    pressed_.Reset();
}

void CanvasSystem::SortCanvases() {
    sorted_.clear();
    for (Canvas* c : registered_)
        if (c->IsActiveAndEnabled() && c->IsRootCanvas()) sorted_.push_back(c);
    // Creation order breaks ties, so equal sorting orders keep a fixed order from run to run.
    std::sort(sorted_.begin(), sorted_.end(), [](const Canvas* a, const Canvas* b) {
        bool aWorld = a->Mode() == RenderMode::WorldSpace, bWorld = b->Mode() == RenderMode::WorldSpace;
        if (aWorld != bWorld) return aWorld;
        if (a->SortingOrder() != b->SortingOrder()) return a->SortingOrder() < b->SortingOrder();
        return a->GameObject().CreationSeq() < b->GameObject().CreationSeq();
    });
}

// ---- drawing ----

void CanvasSystem::Draw(DrawList& list) {
    SortCanvases();
    for (Canvas* c : sorted_)
        if (drawWorldCanvases_ || c->Mode() == RenderMode::ScreenSpace) DrawCanvas(*c, list);
}

void CanvasSystem::DrawWorldCanvases(DrawList& list) {
    SortCanvases();
    for (Canvas* c : sorted_)
        if (c->Mode() == RenderMode::WorldSpace) DrawCanvas(*c, list);
}

void CanvasSystem::DrawScreenCanvases(DrawList& list) {
    SortCanvases();
    for (Canvas* c : sorted_)
        if (c->Mode() == RenderMode::ScreenSpace) DrawCanvas(*c, list);
}

void CanvasSystem::DrawCanvas(Canvas& canvas, DrawList& list) {
    Affine2 canvasToScreen;
    if (!canvas.CanvasToScreen(canvasToScreen)) return;
    SceneObject& root = canvas.GameObject();
    Affine2 toCanvas;
    CanvasRect rect;
    canvas.RootLayout(root.GetComponent<RectTransform>(), toCanvas, rect);
    DrawNode(root, canvasToScreen * toCanvas, rect, list);
}

void CanvasSystem::DrawNode(SceneObject& object, const Affine2& toScreen, const CanvasRect& rect, DrawList& list) {
    for (Component* c : object.Components())
        if (auto* g = dynamic_cast<Graphic*>(c); g && g->Enabled()) g->EmitDraw(list, toScreen, rect);
    // Children after their parent, later siblings on top.
    for (Transform* t : object.GetTransform().Children()) {
        SceneObject& child = t->GameObject();
        if (!child.ActiveSelf()) continue;
        if (const RectTransform* rt = child.GetComponent<RectTransform>()) {
            CanvasRect own;
            Affine2 toParent;
            rt->Layout(rect, own, toParent);
            DrawNode(child, toScreen * toParent, own, list);
        } else {
            DrawNode(child, toScreen, rect, list);
        }
    }
}

// ---- pointer ----

Graphic* CanvasSystem::HitNode(SceneObject& object, const Affine2& toScreen, const CanvasRect& rect, Vec2 p) {
    // Exactly the reverse of drawing: what is drawn last is hit first.
    const auto& children = object.GetTransform().Children();
    for (size_t i = children.size(); i-- > 0;) {
        SceneObject& child = children[i]->GameObject();
        if (!child.ActiveSelf()) continue;
        Graphic* hit = nullptr;
        if (const RectTransform* rt = child.GetComponent<RectTransform>()) {
            CanvasRect own;
            Affine2 toParent;
            rt->Layout(rect, own, toParent);
            hit = HitNode(child, toScreen * toParent, own, p);
        } else {
            hit = HitNode(child, toScreen, rect, p);
        }
        if (hit) return hit;
    }
    const auto& comps = object.Components();
    for (size_t i = comps.size(); i-- > 0;) {
        // The layout component every node has is answered by the per-kind table like any other
        // kind; a type comparison of its own would cost a string compare for each of the rest.
        Graphic* g = AsGraphic(comps[i]);
        if (!g || !g->Enabled() || !g->RaycastTarget()) continue;
        if (toScreen.a * toScreen.d - toScreen.b * toScreen.c == 0.0f) continue; // scaled to nothing
        if (rect.Contains(toScreen.Inverse().Apply(p))) return g;
    }
    return nullptr;
}

Graphic* CanvasSystem::RaycastAt(Vec2 p) { return Raycast(p, nullptr); }

Graphic* CanvasSystem::Raycast(Vec2 p, Canvas** canvasOut) {
    SortCanvases();
    for (size_t i = sorted_.size(); i-- > 0;) {
        Canvas& canvas = *sorted_[i];
        Affine2 canvasToScreen;
        if (!canvas.CanvasToScreen(canvasToScreen)) continue;
        SceneObject& root = canvas.GameObject();
        Affine2 toCanvas;
        CanvasRect rect;
        canvas.RootLayout(root.GetComponent<RectTransform>(), toCanvas, rect);
        if (Graphic* hit = HitNode(root, canvasToScreen * toCanvas, rect, p)) {
            if (canvasOut) *canvasOut = &canvas;
            return hit;
        }
    }
    return nullptr;
}

Selectable* CanvasSystem::HandlerOf(Graphic& hit, const Canvas& canvas) const {
    const Transform* stop = &canvas.GetTransform();
    for (const Transform* t = &hit.GetTransform(); t; t = t->Parent()) {
        for (Component* c : t->GameObject().Components())
            if (auto* s = dynamic_cast<Selectable*>(c); s && s->Enabled()) return s;
        if (t == stop) break;
    }
    return nullptr;
}

Selectable* CanvasSystem::SelectableAt(Vec2 p) {
    Canvas* canvas = nullptr;
    Graphic* hit = Raycast(p, &canvas);
    return hit ? HandlerOf(*hit, *canvas) : nullptr;
}

void CanvasSystem::Input(const RawInput& raw) {
    using platform::Input;
    if (raw.focusLost) {
        // The finger's release may never come; drop the press rather than keep a button held.
        if (Selectable* s = pressed_.Get()) s->PointerReleased(false);
        pressed_.Reset();
    }
    Vec2 p = Input::PointerPosition();
    if (Input::RawPointerDown()) {
        if (Selectable* old = pressed_.Get()) old->PointerReleased(false);
        pressed_.Reset();
        Canvas* canvas = nullptr;
        if (Graphic* hit = Raycast(p, &canvas)) {
            Input::ConsumePointer();
            Selectable* s = HandlerOf(*hit, *canvas);
            if (s && s->Interactable()) {
                s->PointerPressed();
                pressed_.Reset(s);
            }
        }
    }
    if (Input::PointerUp()) {
        Selectable* s = pressed_.Get();
        pressed_.Reset();
        if (s) {
            bool over = s->IsActiveAndEnabled() && SelectableAt(p) == s;
            // Last: a tap may load a scene, and nothing here may be touched after that.
            s->PointerReleased(over);
        }
    }
}

} // namespace platform
