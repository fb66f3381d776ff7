#include "platform/backend/sdl/SpriteGeometry.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"

namespace platform {

namespace {

float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

struct Frame {
    float left, top, width, height, pivotX, pivotY, cosA, sinA;
    bool flipX, flipY;

    // A point given as fractions of the box, turned about the pivot, in canvas pixels.
    SpriteVertex At(float fx, float fy) const {
        float lx = fx * width - pivotX, ly = fy * height - pivotY;
        // Counter-clockwise on a y-down screen.
        float rx = lx * cosA + ly * sinA;
        float ry = -lx * sinA + ly * cosA;
        return {left + pivotX + rx, top + pivotY + ry, flipX ? 1 - fx : fx, flipY ? 1 - fy : fy};
    }
};

Frame FrameOf(const DrawSprite& s) {
    Frame f;
    f.width = s.width;
    f.height = s.height;
    f.pivotX = s.pivotX * s.width;
    f.pivotY = s.pivotY * s.height;
    f.left = s.x - f.pivotX;
    f.top = s.y - f.pivotY;
    float a = s.rotationDeg * kDeg2Rad;
    f.cosA = std::cos(a);
    f.sinA = std::sin(a);
    f.flipX = s.flipX;
    f.flipY = s.flipY;
    return f;
}

// Where a ray from the box centre at `deg` (y down, growing clockwise on screen) leaves the box.
void BoxEdge(float deg, float& fx, float& fy) {
    float r = deg * kDeg2Rad;
    float dx = std::cos(r), dy = std::sin(r);
    float m = std::max(std::fabs(dx), std::fabs(dy));
    fx = 0.5f + 0.5f * dx / m;
    fy = 0.5f + 0.5f * dy / m;
}

} // namespace

SpriteCrop CropForFill(const DrawSprite& s) {
    SpriteCrop c;
    if (s.width <= 0 || s.height <= 0) return c;
    float a = s.fill == FillMethod::None ? 1.0f : Clamp01(s.fillAmount);
    if (a <= 0) return c;
    if (s.fill == FillMethod::Horizontal) {
        if (s.fillOrigin == 1) c.x0 = 1 - a;
        else c.x1 = a;
    } else if (s.fill == FillMethod::Vertical) {
        if (s.fillOrigin == 1) c.y1 = a; // from the top
        else c.y0 = 1 - a;               // from the bottom
    }
    c.u0 = s.flipX ? 1 - c.x1 : c.x0;
    c.u1 = s.flipX ? 1 - c.x0 : c.x1;
    c.v0 = s.flipY ? 1 - c.y1 : c.y0;
    c.v1 = s.flipY ? 1 - c.y0 : c.y1;
    c.visible = c.x1 > c.x0 && c.y1 > c.y0;
    return c;
}

void BuildSpriteTriangles(const DrawSprite& s, std::vector<SpriteVertex>& out) {
    out.clear();
    if (s.width <= 0 || s.height <= 0) return;
    Frame f = FrameOf(s);
    float amount = Clamp01(s.fillAmount);

    if (s.fill != FillMethod::Radial360 || amount >= 1) {
        SpriteCrop c = CropForFill(s);
        if (!c.visible) return;
        SpriteVertex a = f.At(c.x0, c.y0), b = f.At(c.x1, c.y0), d = f.At(c.x1, c.y1), e = f.At(c.x0, c.y1);
        out.insert(out.end(), {a, b, d, a, d, e});
        return;
    }
    if (amount <= 0) return;

    static constexpr float kOriginDeg[4] = {90, 0, 270, 180}; // bottom, right, top, left
    float start = kOriginDeg[std::clamp(s.fillOrigin, 0, 3)];
    float sweep = 360.0f * amount * (s.fillClockwise ? 1.0f : -1.0f);
    float end = start + sweep;

    // The fan's rim: the start, every corner the sweep passes, the end. Between two of them the rim
    // runs along one side of the box, so straight triangle edges cover it exactly.
    std::vector<float> rim{start};
    if (s.fillClockwise) {
        float corner = std::floor((start - 45.0f) / 90.0f) * 90.0f + 45.0f + 90.0f;
        for (; corner < end; corner += 90.0f)
            if (corner > start) rim.push_back(corner);
    } else {
        float corner = std::ceil((start - 45.0f) / 90.0f) * 90.0f + 45.0f - 90.0f;
        for (; corner > end; corner -= 90.0f)
            if (corner < start) rim.push_back(corner);
    }
    rim.push_back(end);

    SpriteVertex centre = f.At(0.5f, 0.5f);
    float px, py;
    BoxEdge(rim[0], px, py);
    SpriteVertex prev = f.At(px, py);
    for (size_t i = 1; i < rim.size(); ++i) {
        BoxEdge(rim[i], px, py);
        SpriteVertex next = f.At(px, py);
        out.insert(out.end(), {centre, prev, next});
        prev = next;
    }
}

} // namespace platform
