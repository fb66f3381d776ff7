#pragma once
// A picture's triangles blended into a 32-bit surface the way SDL's software renderer blends a
// textured triangle list, pixel for pixel: the same vertices cut to whole pixels, the same
// coverage rule for shared edges, the same texel for each pixel and the same integer blend. SDL's
// own loop divides twice for every pixel of every triangle's bounding box to find the texel; here
// the texel is stepped along each row and found by division once per row, so a radial recharge
// overlay costs a fraction of what it did. Only what the software renderer does for a blended,
// evenly coloured triangle list on 8-bit channels is covered; anything else is left to SDL.
#include <SDL.h>

namespace platform {

class TriangleBlend {
public:
    // Draws `count` vertices (whole triangles, one colour) textured from `texture`, whose pixels
    // are `pixels` (ARGB8888, the texture's own size), into `target` within `clip`, as
    // SDL_RenderGeometry with the texture blending would on a software renderer whose scale is 1
    // and whose viewport starts at the target's corner. False, with nothing drawn, for a case it
    // does not cover.
    static bool Draw(SDL_Surface* target, const SDL_Rect& clip, const SDL_Surface* pixels, const SDL_Vertex* vertices,
                     int count);
};

} // namespace platform
