#pragma once
// Routes the pointer to the canvases and draws them. Add it to the engine after the input system.
// The topmost raycast target under a press takes it (screen canvases before world ones, higher
// sorting order first, then what is drawn last), so the map never sees a tap on the canvas.
#include <cstdint>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace platform {

class Canvas;
class Graphic;
class Selectable;
class SceneObject;

class CanvasSystem final : public EngineSystem {
public:
    static CanvasSystem& Get();

    void Input(const RawInput& input) override;
    void Draw(DrawList& list) override;
    int DrawOrder() const override { return 100; }
    void Reset() override;

    // Draw() draws world canvases first, then screen ones. A world renderer that wants world canvases
    // among its own layers turns that off and calls DrawWorldCanvases itself.
    void SetDrawWorldCanvases(bool on) { drawWorldCanvases_ = on; }
    void DrawWorldCanvases(DrawList& list);
    void DrawScreenCanvases(DrawList& list);

    // The topmost raycast target at a point in canvas pixels (y-down), or null.
    Graphic* RaycastAt(Vec2 canvasPixels);
    bool IsPointerOverCanvas(Vec2 canvasPixels) { return RaycastAt(canvasPixels) != nullptr; }

    // Internal: canvases sign in while enabled.
    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);

private:
    CanvasSystem() = default;
    void SortCanvases();
    void DrawCanvas(Canvas& canvas, DrawList& list);
    void DrawNode(SceneObject& object, const Affine2& toScreen, const CanvasRect& rect, DrawList& list);
    Graphic* HitNode(SceneObject& object, const Affine2& toScreen, const CanvasRect& rect, Vec2 p);
    Selectable* HandlerOf(Graphic& hit, const Canvas& canvas) const;
    Graphic* Raycast(Vec2 p, Canvas** canvas);
    Selectable* SelectableAt(Vec2 p);

    std::vector<Canvas*> registered_;
    std::vector<Canvas*> sorted_; // draw order; reused every frame
    Ref<Selectable> pressed_;
    bool drawWorldCanvases_ = true;
};

} // namespace platform
