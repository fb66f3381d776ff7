/*
 * Converts a world-space outline into the form the overlap tests read, resolving a box's rotation
 * to an axis vector once so that those tests need no trigonometry.
 */
#include "platform/physics/PreparedShape.h"

namespace platform {

PreparedShape PreparedShape::From(const Shape& s) {
    PreparedShape p;
    p.kind = s.kind;
    p.cx = s.center.x;
    p.cy = s.center.y;
    p.radius = s.radius;
    p.hx = s.halfExtents.x;
    p.hy = s.halfExtents.y;
    p.rotationDeg = s.rotationDeg;
    if (s.kind == Shape::Kind::Circle) {
        p.ex = p.ey = s.radius;
        return p;
    }
    // Right angles and none at all come out exact, so axis-aligned boxes test exactly.
    const float turns = s.rotationDeg / 90.0f;
    if (turns == std::floor(turns) && std::fabs(turns) < 1e6f) {
        // Adding 4 before the last modulo keeps negative turns in range: -90 degrees gives -1,
        // then 3, so the axis is (0, -1).
        const int quarter = static_cast<int>(std::fmod(turns, 4.0f) + 4.0f) % 4;
        static constexpr float kCos[4] = {1, 0, -1, 0};
        static constexpr float kSin[4] = {0, 1, 0, -1};
        p.ux = kCos[quarter];
        p.uy = kSin[quarter];
    } else {
        const float r = s.rotationDeg * kDeg2Rad;
        p.ux = std::cos(r);
        p.uy = std::sin(r);
    }
    // Projects both half sizes onto each world axis: half extents 3 and 1 turned 90 degrees give
    // ex 1, ey 3.
    p.ex = std::fabs(p.ux) * p.hx + std::fabs(p.uy) * p.hy;
    p.ey = std::fabs(p.uy) * p.hx + std::fabs(p.ux) * p.hy;
    return p;
}

} // namespace platform
