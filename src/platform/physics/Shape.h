#pragma once
// A collider's outline in world space, as the engine hands it to the physics layer each frame.
#include <cstdint>

#include "platform/core/Math.h"

namespace platform {

struct Shape {
    enum class Kind : uint8_t { Circle, Box };

    Kind kind = Kind::Circle;
    Vec2 center;
    float radius = 0;      // circles only
    Vec2 halfExtents;      // boxes only, along the box's own axes
    float rotationDeg = 0; // boxes only, counter-clockwise

    static constexpr Shape MakeCircle(Vec2 center, float radius) {
        Shape s;
        s.kind = Kind::Circle;
        s.center = center;
        s.radius = radius;
        return s;
    }
    static constexpr Shape MakeBox(Vec2 center, Vec2 halfExtents, float rotationDeg = 0) {
        Shape s;
        s.kind = Kind::Box;
        s.center = center;
        s.halfExtents = halfExtents;
        s.rotationDeg = rotationDeg;
        return s;
    }
};

} // namespace platform
