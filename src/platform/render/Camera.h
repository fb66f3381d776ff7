#pragma once
// The orthographic camera of the map. At the default size of 5.4 the 1920 x 1080 reference screen
// shows 19.2 x 10.8 map units, 100 canvas pixels to a unit.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Color.h"

namespace platform {

class Camera final : public Component {
public:
    // The camera the game draws through: the first enabled camera tagged "MainCamera", else any.
    static Camera* Main();

    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float halfHeight) { orthographicSize_ = halfHeight > 0 ? halfHeight : 0.01f; }
    float PixelsPerUnit() const;
    Color BackgroundColor() const { return background_; }
    void SetBackgroundColor(Color c) { background_ = c; }

    // Canvas pixels (origin top left, y down) <-> map.
    Vec2 WorldToScreen(Vec3 world) const;
    Vec3 ScreenToWorld(Vec2 screen) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    float orthographicSize_ = 5.4f;
    Color background_ = Color::Black();
};

} // namespace platform
