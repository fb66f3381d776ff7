// Radial fills blended by hand must leave exactly the pixels SDL's software renderer leaves: the
// same fans drawn both ways onto the same busy background, over fill amounts, sub-pixel
// positions, sizes, tints, clips and both target layouts, compared pixel for pixel.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/backend/sdl/SpriteGeometry.h"
#include "platform/backend/sdl/TriangleBlend.h"

using namespace platform;

namespace {

constexpr int kW = 200, kH = 150;

// A picture with soft, see-through edges and colours that change across it, so that a wrong
// texel or a wrong blend shows: a ring of alpha over a gradient, with a fully clear corner.
SDL_Surface* MakePicture(int w, int h) {
    // RGBA32 fixes the bytes in memory as R, G, B, A on either endianness, and four bytes per
    // pixel is what lets each row be written as uint32_t.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            // Offsets from the centre are doubled to stay in whole numbers, so r2 == w * w marks a
            // circle of radius w / 2.
            const int dx = 2 * x - w, dy = 2 * y - h, r2 = dx * dx + dy * dy, rim = w * w;
            // Alpha is flat at 173 inside, jumps to 255 at 80% of the squared radius and fades to
            // 0 at the rim. For w = 64 the rim is 4096 and the band starts at 3277, giving 255 *
            // 819 / 819 = 255; at r2 = 4096 it gives 0.
            Uint8 a = r2 > rim ? 0 : r2 > rim * 8 / 10 ? static_cast<Uint8>(255 * (rim - r2) / (rim / 5)) : 173;
            if (x < w / 8 && y < h / 8) a = 0;
            // Opaque diagonals, one texel wide, cross the flat middle, so sampling one texel off
            // changes the blend. Clear texels stay clear.
            if ((x + y) % 17 == 0 && a) a = 255;
            row[x] = SDL_MapRGBA(s->format, static_cast<Uint8>(16 + x * 200 / w), static_cast<Uint8>(16 + y * 180 / h),
                                 static_cast<Uint8>((x * y) % 256), a);
        }
    }
    return s;
}

void PaintBackground(SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        // Alpha runs from 200 to 231, so on a target that stores alpha the blending of that
        // channel is tested too.
        for (int x = 0; x < s->w; ++x)
            row[x] = SDL_MapRGBA(s->format, static_cast<Uint8>(x * 7), static_cast<Uint8>(y * 5), static_cast<Uint8>(x ^ y),
                                 static_cast<Uint8>(200 + (x & 31)));
    }
}

struct Case {
    float x, y, size, amount;
    int origin;
    bool clockwise;
    SDL_Color colour;
    SDL_Rect clip;
};

TEST(TriangleBlendTest, RadialFillsLeaveTheSamePixelsAsSdlsOwnTriangles) {
    const SDL_Rect whole{0, 0, kW, kH};
    std::vector<Case> cases;
    const SDL_Color tints[] = {{255, 255, 255, 255}, {255, 255, 255, 120}, {200, 90, 40, 255}, {30, 200, 250, 77}};
    const float amounts[] = {0.003f, 0.12f, 0.25f, 0.3333f, 0.5f, 0.61f, 0.75f, 0.874f, 0.999f};
    // n runs from 0 to 35 and varies the rest: x goes from 60.3 to 73.25, size cycles from 63 to
    // 101.8, and every third case turns anticlockwise. As there are four origins, n % 4 equals
    // origin, so each origin keeps one tint.
    int n = 0;
    for (float amount : amounts)
        for (int origin = 0; origin < 4; ++origin, ++n)
            cases.push_back({60.3f + n * 0.37f, 70.8f - n * 0.21f, 63.0f + (n % 5) * 9.7f, amount, origin, n % 3 != 0,
                             tints[n % 4], whole});
    // Cut by the clip, and hanging over the target's edges.
    cases.push_back({100, 75, 120, 0.7f, 2, true, tints[1], {40, 30, 90, 61}});
    cases.push_back({5.5f, 140.2f, 80, 0.9f, 1, false, tints[2], whole});
    cases.push_back({190.7f, 3.1f, 90, 0.45f, 3, true, tints[0], whole});

    for (Uint32 layout : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
        for (size_t i = 0; i < cases.size(); ++i) {
            const Case& c = cases[i];
            SDL_Surface* bySdl = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, layout);
            SDL_Surface* byHand = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, layout);
            PaintBackground(bySdl);
            // One pitch serves both surfaces because they share width and format. The copy must
            // come before any drawing, so that both blends start from the same pixels.
            std::memcpy(byHand->pixels, bySdl->pixels, static_cast<size_t>(kH) * bySdl->pitch);

            // The picture is slightly larger than the sprite, 64 texels over 63 pixels or 102 over
            // 101.8, so texels and pixels don't line up one to one.
            const int side = static_cast<int>(c.size) + 1;
            SDL_Surface* picture = MakePicture(side, side);
            // The renderer draws straight into bySdl's pixels, which is why they can be compared
            // directly later.
            SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(bySdl);
            SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(texture, c.colour.r, c.colour.g, c.colour.b);
            SDL_SetTextureAlphaMod(texture, c.colour.a);

            DrawSprite s;
            s.x = c.x;
            s.y = c.y;
            s.width = s.height = c.size;
            s.fill = FillMethod::Radial360;
            s.fillAmount = c.amount;
            s.fillOrigin = c.origin;
            s.fillClockwise = c.clockwise;
            std::vector<SpriteVertex> fan;
            // Both ways get this one vertex list, so a difference can only come from filling the
            // triangles, not from their shape.
            BuildSpriteTriangles(s, fan);
            std::vector<SDL_Vertex> vertices;
            // Every vertex carries the same tint, which Draw needs: it turns down triangles whose
            // corners differ in colour.
            for (const SpriteVertex& v : fan) vertices.push_back(SDL_Vertex{{v.x, v.y}, c.colour, {v.u, v.v}});

            SDL_RenderSetClipRect(renderer, &c.clip);
            SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
            // SDL may queue draw calls; without the flush bySdl could still hold bare background
            // when compared.
            SDL_RenderFlush(renderer);
            ASSERT_TRUE(TriangleBlend::Draw(byHand, c.clip, picture, vertices.data(), static_cast<int>(vertices.size())));

            // Counts rows, not pixels: each row with any differing byte adds one. Only kW * 4
            // bytes are compared, leaving out any padding within the pitch.
            size_t differ = 0;
            for (int y = 0; y < kH; ++y)
                differ += std::memcmp(static_cast<uint8_t*>(bySdl->pixels) + y * bySdl->pitch,
                                      static_cast<uint8_t*>(byHand->pixels) + y * byHand->pitch, kW * 4) != 0;
            EXPECT_EQ(differ, 0u) << "case " << i << " in " << SDL_GetPixelFormatName(layout) << ": rows differ";

            // The texture goes before its renderer, which would otherwise destroy it first, and
            // the renderer before the surface it draws into.
            SDL_DestroyTexture(texture);
            SDL_DestroyRenderer(renderer);
            SDL_FreeSurface(picture);
            SDL_FreeSurface(bySdl);
            SDL_FreeSurface(byHand);
        }
    }
}

// Each call departs in one respect from a draw that the test above shows being accepted, so a
// false return points to that one condition.
TEST(TriangleBlendTest, LeavesToSdlWhatItDoesNotCover) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 16, SDL_PIXELFORMAT_RGB565);
    SDL_Surface* picture = MakePicture(8, 8);
    SDL_Surface* noAlpha = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* target32 = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGB888);
    const SDL_Rect clip{0, 0, 8, 8};
    SDL_Vertex v[3] = {{{0, 0}, {255, 255, 255, 255}, {0, 0}},
                       {{8, 0}, {255, 255, 255, 255}, {1, 0}},
                       {{0, 8}, {255, 255, 255, 255}, {0, 1}}};
    EXPECT_FALSE(TriangleBlend::Draw(target, clip, picture, v, 3));    // a 16-bit target
    EXPECT_FALSE(TriangleBlend::Draw(target32, clip, noAlpha, v, 3));  // texels without alpha
    EXPECT_FALSE(TriangleBlend::Draw(target32, clip, picture, v, 2));  // not whole triangles
    // This changes the shared array for good, so it has to follow the checks that need a single
    // colour.
    v[1].color.a = 10;                                                 // shaded, not one colour
    EXPECT_FALSE(TriangleBlend::Draw(target32, clip, picture, v, 3));
    SDL_FreeSurface(target);
    SDL_FreeSurface(picture);
    SDL_FreeSurface(noAlpha);
    SDL_FreeSurface(target32);
}

} // namespace
