#pragma once
// Where the parts of a sprite land, worked out without SDL: the part a fill amount leaves visible
// and the triangles of a radial fill or a turned plain rectangle. Positions are canvas pixels.
#include <vector>

#include "platform/render/DrawList.h"

namespace platform {

struct SpriteVertex {
    float x = 0, y = 0; // canvas pixels
    float u = 0, v = 0; // 0..1 over the whole picture, flips applied
};

// The visible part of a sprite under a Horizontal or Vertical fill (or no fill), as fractions of
// its box in screen space before rotation, and the matching picture fractions without flips.
struct SpriteCrop {
    bool visible = false;
    float x0 = 0, y0 = 0, x1 = 1, y1 = 1; // box fractions, 0 = left / top
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1; // picture fractions to copy before the flip is applied
};

SpriteCrop CropForFill(const DrawSprite& s);

// The sprite's visible area as a triangle list: two triangles for a rectangle (cropped by a linear
// fill), a fan from the centre for Radial360. Rotation about the pivot is applied.
void BuildSpriteTriangles(const DrawSprite& s, std::vector<SpriteVertex>& out);

} // namespace platform
