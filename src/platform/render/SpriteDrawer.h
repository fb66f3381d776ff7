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

    // What drawing needs; the draw list keeps a copy beside its entry, so a frame reads thousands
    // of sprites from one dense array without visiting the components.
    struct State {
        PictureId picture = kNoPicture;
        Color color;
        Vec2 pivot{0.5f, 0.5f};
        Vec2 size{0, 0};
        bool flipX = false, flipY = false;
    };

    PictureId Picture() const { return state_.picture; }
    void SetPicture(PictureId id) {
        state_.picture = id;
        Publish();
    }
    void SetPicture(const std::string& resourcePath);
    Color GetColor() const { return state_.color; }
    void SetColor(Color c) {
        state_.color = c;
        Publish();
    }
    bool FlipX() const { return state_.flipX; }
    void SetFlipX(bool f) {
        state_.flipX = f;
        Publish();
    }
    bool FlipY() const { return state_.flipY; }
    void SetFlipY(bool f) {
        state_.flipY = f;
        Publish();
    }
    Vec2 Pivot() const { return state_.pivot; }
    void SetPivot(Vec2 p) { // 0..1 from the picture's left / bottom
        state_.pivot = p;
        Publish();
    }
    // Size in map units at scale 1; (0, 0) means the picture's native size.
    void SetSize(Vec2 size) {
        state_.size = size;
        Publish();
    }
    Vec2 Size() const { return SizeOf(state_); }
    const State& GetState() const { return state_; }

    void Emit(DrawList& list, const CameraView& camera) const override;
    // The size `state` draws at, in map units at scale 1.
    static Vec2 SizeOf(const State& state);

private:
    void Publish();

    State state_;
};

} // namespace platform
