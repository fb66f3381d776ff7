#pragma once
// A shape with the values every overlap test needs worked out once (box axes, bounds), and the
// overlap tests themselves. Both trigger solvers decide overlap through these same functions, so
// they agree bit for bit; touching counts as overlapping everywhere.
#include <algorithm>
#include <cmath>

#include "platform/physics/Shape.h"

namespace platform {

struct PreparedShape {
    Shape::Kind kind = Shape::Kind::Circle;
    float cx = 0, cy = 0;
    float radius = 0, hx = 0, hy = 0, rotationDeg = 0;
    // The box's local x axis in world space; its local y axis is (-uy, ux).
    float ux = 1, uy = 0;
    // Half size of the world-aligned bounding box.
    float ex = 0, ey = 0;

    static PreparedShape From(const Shape& s);
};

// The overlap verdict plus how far either shape may be translated before that verdict could
// change: the gap when apart, the penetration depth when overlapping (a lower bound for boxes
// that are apart, exact otherwise).
struct ShapeProbe {
    bool overlap = false;
    float clearance = 0;
};

namespace shape_detail {

struct CircleBoxFit {
    float outsideSq; // squared distance from the circle's centre to the box, 0 when inside
    float qx, qy;    // per axis: how far the centre lies beyond the box's faces (negative inside)
};

inline CircleBoxFit FitCircleInBox(float px, float py, const PreparedShape& box) {
    const float dx = px - box.cx, dy = py - box.cy;
    const float lx = dx * box.ux + dy * box.uy;
    const float ly = dy * box.ux - dx * box.uy;
    const float qx = std::fabs(lx) - box.hx, qy = std::fabs(ly) - box.hy;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return {ox * ox + oy * oy, qx, qy};
}

// Largest separating gap over the four face normals; <= 0 means the boxes overlap.
inline float BoxBoxMaxGap(const PreparedShape& a, const PreparedShape& b) {
    const float dx = b.cx - a.cx, dy = b.cy - a.cy;
    // b's axes seen from a's frame: a.u.b.u, a.u.b.v, a.v.b.u, a.v.b.v
    const float c00 = std::fabs(a.ux * b.ux + a.uy * b.uy);
    const float c01 = std::fabs(a.uy * b.ux - a.ux * b.uy);
    const float c10 = std::fabs(a.ux * b.uy - a.uy * b.ux);
    const float c11 = std::fabs(a.uy * b.uy + a.ux * b.ux);
    const float g0 = std::fabs(dx * a.ux + dy * a.uy) - (a.hx + (b.hx * c00 + b.hy * c01));
    const float g1 = std::fabs(dy * a.ux - dx * a.uy) - (a.hy + (b.hx * c10 + b.hy * c11));
    const float g2 = std::fabs(dx * b.ux + dy * b.uy) - (b.hx + (a.hx * c00 + a.hy * c10));
    const float g3 = std::fabs(dy * b.ux - dx * b.uy) - (b.hy + (a.hx * c01 + a.hy * c11));
    return std::max(std::max(g0, g1), std::max(g2, g3));
}

} // namespace shape_detail

inline bool ShapesOverlap(const PreparedShape& a, const PreparedShape& b) {
    using K = Shape::Kind;
    if (a.kind == K::Circle && b.kind == K::Circle) {
        const float dx = b.cx - a.cx, dy = b.cy - a.cy, rs = a.radius + b.radius;
        return dx * dx + dy * dy <= rs * rs;
    }
    if (a.kind == K::Box && b.kind == K::Box) return shape_detail::BoxBoxMaxGap(a, b) <= 0.0f;
    const PreparedShape& circle = a.kind == K::Circle ? a : b;
    const PreparedShape& box = a.kind == K::Circle ? b : a;
    const float r = circle.radius;
    return shape_detail::FitCircleInBox(circle.cx, circle.cy, box).outsideSq <= r * r;
}

// Same verdict as ShapesOverlap, computed the same way, plus the clearance.
inline ShapeProbe ProbeShapes(const PreparedShape& a, const PreparedShape& b) {
    using K = Shape::Kind;
    if (a.kind == K::Circle && b.kind == K::Circle) {
        const float dx = b.cx - a.cx, dy = b.cy - a.cy, rs = a.radius + b.radius;
        const float d2 = dx * dx + dy * dy;
        return {d2 <= rs * rs, std::fabs(std::sqrt(d2) - rs)};
    }
    if (a.kind == K::Box && b.kind == K::Box) {
        const float gap = shape_detail::BoxBoxMaxGap(a, b);
        return {gap <= 0.0f, std::fabs(gap)};
    }
    const PreparedShape& circle = a.kind == K::Circle ? a : b;
    const PreparedShape& box = a.kind == K::Circle ? b : a;
    const float r = circle.radius;
    const shape_detail::CircleBoxFit fit = shape_detail::FitCircleInBox(circle.cx, circle.cy, box);
    const bool overlap = fit.outsideSq <= r * r;
    if (fit.qx > 0.0f || fit.qy > 0.0f) return {overlap, std::fabs(std::sqrt(fit.outsideSq) - r)};
    return {overlap, r - std::max(fit.qx, fit.qy)}; // centre inside: radius plus depth
}

// The outline and the inside both count.
inline bool ShapeContains(const PreparedShape& s, Vec2 p) {
    if (s.kind == Shape::Kind::Circle) {
        const float dx = p.x - s.cx, dy = p.y - s.cy;
        return dx * dx + dy * dy <= s.radius * s.radius;
    }
    const shape_detail::CircleBoxFit fit = shape_detail::FitCircleInBox(p.x, p.y, s);
    return fit.qx <= 0.0f && fit.qy <= 0.0f;
}

} // namespace platform
