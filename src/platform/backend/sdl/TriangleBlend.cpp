#include "platform/backend/sdl/TriangleBlend.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace platform {

namespace {

// Positions are kept in halves of a pixel, so that a pixel's centre is a whole number.
constexpr int kFixedBits = 1;

struct Point {
    int x = 0, y = 0;
};

int Cross(const Point& a, const Point& b, int cx, int cy) { return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x); }

// Whether the edge a -> b is a top or a left edge: a pixel centre exactly on an edge two triangles
// share belongs to one of them only.
bool TopLeft(const Point& a, const Point& b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// 8 bits a channel, and nothing SDL treats apart (10-bit channels, fewer than 8 bits).
bool Plain32(const SDL_PixelFormat* f) {
    return f->BytesPerPixel == 4 && f->format != SDL_PIXELFORMAT_ARGB2101010 && f->Rloss == 0 && f->Gloss == 0 &&
           f->Bloss == 0 && (f->Amask == 0 || f->Aloss == 0);
}

// The quotient of a row's numerator by the triangle's area, stepped by a constant numerator step
// without dividing again. Only ever used on non-negative numerators, where SDL's truncating
// division and this floor division agree.
struct Stepper {
    int64_t quotient = 0, remainder = 0, stepQuotient = 0, stepRemainder = 0, area = 1;
    void Start(int64_t numerator, int64_t step, int64_t divisor) {
        area = divisor;
        quotient = numerator / divisor;
        remainder = numerator % divisor;
        stepQuotient = step / divisor;
        stepRemainder = step % divisor;
        if (stepRemainder < 0) {
            stepRemainder += divisor;
            --stepQuotient;
        }
    }
    void Step() {
        quotient += stepQuotient;
        remainder += stepRemainder;
        if (remainder >= area) {
            remainder -= area;
            ++quotient;
        }
    }
};

struct Blend {
    const SDL_PixelFormat* src;
    const SDL_PixelFormat* dst;
    bool modulateColour, modulateAlpha, dstAlpha;
    uint32_t mr, mg, mb, ma;

    // The software renderer's blend of one texel onto one pixel, integer step for integer step.
    void Apply(uint32_t texel, uint32_t* pixel) const {
        uint32_t sr = (texel & src->Rmask) >> src->Rshift, sg = (texel & src->Gmask) >> src->Gshift,
                 sb = (texel & src->Bmask) >> src->Bshift, sa = (texel & src->Amask) >> src->Ashift;
        const uint32_t d = *pixel;
        uint32_t dr = (d & dst->Rmask) >> dst->Rshift, dg = (d & dst->Gmask) >> dst->Gshift,
                 db = (d & dst->Bmask) >> dst->Bshift, da = dstAlpha ? (d & dst->Amask) >> dst->Ashift : 0xFF;
        if (modulateColour) {
            sr = sr * mr / 255;
            sg = sg * mg / 255;
            sb = sb * mb / 255;
        }
        if (modulateAlpha) sa = sa * ma / 255;
        if (sa == 0) { // adds nothing, though the pixel is written back in the target's own layout
            const uint32_t rgb = dst->Rmask | dst->Gmask | dst->Bmask;
            *pixel = dstAlpha ? d & (rgb | dst->Amask) : (d & rgb) | dst->Amask;
            return;
        }
        if (sa < 255) {
            sr = sr * sa / 255;
            sg = sg * sa / 255;
            sb = sb * sa / 255;
        }
        dr = sr + (255 - sa) * dr / 255;
        dg = sg + (255 - sa) * dg / 255;
        db = sb + (255 - sa) * db / 255;
        uint32_t out = dr << dst->Rshift | dg << dst->Gshift | db << dst->Bshift;
        if (dstAlpha) out |= (sa + (255 - sa) * da / 255) << dst->Ashift;
        else out |= dst->Amask;
        *pixel = out;
    }
};

} // namespace

bool TriangleBlend::Draw(SDL_Surface* target, const SDL_Rect& clip, const SDL_Surface* pixels,
                         const SDL_Vertex* vertices, int count) {
    if (!target || !pixels || !vertices || count % 3 != 0 || count <= 0) return false;
    if (!Plain32(target->format) || !Plain32(pixels->format) || pixels->format->Amask == 0) return false;
    if (SDL_MUSTLOCK(target) || SDL_MUSTLOCK(pixels)) return false;
    const SDL_Color colour = vertices[0].color;
    for (int i = 1; i < count; ++i) {
        const SDL_Color c = vertices[i].color;
        if (c.r != colour.r || c.g != colour.g || c.b != colour.b || c.a != colour.a) return false;
    }

    Blend blend{pixels->format, target->format, (colour.r & colour.g & colour.b) != 255, colour.a != 255,
                target->format->Amask != 0, colour.r, colour.g, colour.b, colour.a};

    SDL_Rect bounds{0, 0, target->w, target->h};
    SDL_Rect limit;
    if (!SDL_IntersectRect(&bounds, &clip, &limit)) return true; // nothing of it can show

    const int texW = pixels->w, texH = pixels->h;
    for (int t = 0; t < count; t += 3) {
        // As the renderer queues them: positions cut to whole pixels, then halves; texels whole.
        Point d[3], s[3];
        for (int k = 0; k < 3; ++k) {
            const SDL_Vertex& v = vertices[t + k];
            d[k] = {static_cast<int>(v.position.x) << kFixedBits, static_cast<int>(v.position.y) << kFixedBits};
            s[k] = {static_cast<int>(v.tex_coord.x * texW), static_cast<int>(v.tex_coord.y * texH)};
        }
        int area = Cross(d[0], d[1], d[2].x, d[2].y);
        if (area == 0) continue;

        // Texel coordinates reach up to the last texel, not past it.
        const int sMinX = std::min({s[0].x, s[1].x, s[2].x}), sMaxX = std::max({s[0].x, s[1].x, s[2].x});
        const int sMinY = std::min({s[0].y, s[1].y, s[2].y}), sMaxY = std::max({s[0].y, s[1].y, s[2].y});
        for (Point& p : s) {
            if (sMaxX > sMinX && p.x == sMaxX) --p.x;
            if (sMaxY > sMinY && p.y == sMaxY) --p.y;
        }
        for (const Point& p : s)
            if (p.x < 0 || p.y < 0 || p.x >= texW || p.y >= texH) return false; // SDL would read outside

        // The triangle's box in whole pixels (its right and bottom edges' pixels left out), clipped.
        const int minX = std::min({d[0].x, d[1].x, d[2].x}), maxX = std::max({d[0].x, d[1].x, d[2].x});
        const int minY = std::min({d[0].y, d[1].y, d[2].y}), maxY = std::max({d[0].y, d[1].y, d[2].y});
        SDL_Rect box{minX >> kFixedBits, minY >> kFixedBits, (maxX - minX) >> kFixedBits, (maxY - minY) >> kFixedBits};
        SDL_Rect rect;
        if (!SDL_IntersectRect(&box, &limit, &rect)) continue;

        const bool clockwise = area > 0;
        area = std::abs(area);
        int stepX0 = (d[1].y - d[2].y) << kFixedBits, stepX1 = (d[2].y - d[0].y) << kFixedBits,
            stepX2 = (d[0].y - d[1].y) << kFixedBits;
        int stepY0 = (d[2].x - d[1].x) << kFixedBits, stepY1 = (d[0].x - d[2].x) << kFixedBits,
            stepY2 = (d[1].x - d[0].x) << kFixedBits;
        // Edge values at the centre of the first pixel.
        const int px = (rect.x << kFixedBits) + (1 << kFixedBits) / 2, py = (rect.y << kFixedBits) + (1 << kFixedBits) / 2;
        int row0 = Cross(d[1], d[2], px, py), row1 = Cross(d[2], d[0], px, py), row2 = Cross(d[0], d[1], px, py);
        if (!clockwise) {
            stepX0 = -stepX0, stepX1 = -stepX1, stepX2 = -stepX2;
            stepY0 = -stepY0, stepY1 = -stepY1, stepY2 = -stepY2;
            row0 = -row0, row1 = -row1, row2 = -row2;
        }
        const int bias0 = TopLeft(d[1], d[2], clockwise) ? 0 : -1, bias1 = TopLeft(d[2], d[0], clockwise) ? 0 : -1,
                  bias2 = TopLeft(d[0], d[1], clockwise) ? 0 : -1;

        // texel x = (w0 (s0 - s2) + w1 (s1 - s2) + s2 area) / area, and the same for y.
        const int64_t ax0 = s[0].x - s[2].x, ax1 = s[1].x - s[2].x, ay0 = s[0].y - s[2].y, ay1 = s[1].y - s[2].y;
        const int64_t baseX = static_cast<int64_t>(s[2].x) * area, baseY = static_cast<int64_t>(s[2].y) * area;
        const int64_t stepTexX = stepX0 * ax0 + stepX1 * ax1, stepTexY = stepX0 * ay0 + stepX1 * ay1;

        uint8_t* rowPtr = static_cast<uint8_t*>(target->pixels) + static_cast<size_t>(rect.y) * target->pitch + rect.x * 4;
        const uint8_t* texBase = static_cast<const uint8_t*>(pixels->pixels);
        for (int y = 0; y < rect.h; ++y, rowPtr += target->pitch) {
            int w0 = row0, w1 = row1, w2 = row2;
            auto* out = reinterpret_cast<uint32_t*>(rowPtr);
            bool inside = false;
            Stepper tx, ty;
            for (int x = 0; x < rect.w; ++x) {
                if (w0 + bias0 >= 0 && w1 + bias1 >= 0 && w2 + bias2 >= 0) {
                    if (!inside) {
                        // A triangle's row is one run of pixels: divide at its start, step after.
                        tx.Start(w0 * ax0 + w1 * ax1 + baseX, stepTexX, area);
                        ty.Start(w0 * ay0 + w1 * ay1 + baseY, stepTexY, area);
                        inside = true;
                    } else {
                        tx.Step();
                        ty.Step();
                    }
                    const auto* texRow = reinterpret_cast<const uint32_t*>(texBase + ty.quotient * pixels->pitch);
                    blend.Apply(texRow[tx.quotient], out + x);
                } else if (inside) {
                    break;
                }
                w0 += stepX0;
                w1 += stepX1;
                w2 += stepX2;
            }
            row0 += stepY0;
            row1 += stepY1;
            row2 += stepY2;
        }
    }
    return true;
}

} // namespace platform
