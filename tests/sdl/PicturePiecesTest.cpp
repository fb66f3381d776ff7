// Large pictures drawn in pieces, and pictures resampled once to the shape they are drawn at: the
// software renderer's screen must get exactly the pixels the whole, scaled copy gave it.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/backend/sdl/SdlPictureCache.h"
#include "platform/backend/sdl/SdlPicturePieces.h"
#include "platform/render/PictureId.h"
#include "platform/storage/Resources.h"

using namespace platform;

namespace {

constexpr int kW = 320, kH = 200;

class PicturePiecesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The window's own layout on this machine: 32-bit, no alpha.
        screen_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
        ASSERT_NE(screen_, nullptr);
        renderer_ = SDL_CreateSoftwareRenderer(screen_);
        ASSERT_NE(renderer_, nullptr);
    }
    void TearDown() override {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(screen_);
    }
    // Something under the picture for its soft parts to blend with: stripes of three colours.
    void PaintBackground() {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                static constexpr Uint8 kStripes[3][3] = {{200, 40, 90}, {20, 180, 60}, {250, 250, 10}};
                const Uint8* c = kStripes[(x / 7 + y / 5) % 3];
                SDL_SetRenderDrawColor(renderer_, c[0], c[1], c[2], 255);
                SDL_RenderDrawPoint(renderer_, x, y);
            }
    }
    std::vector<uint32_t> Pixels() {
        SDL_RenderFlush(renderer_);
        std::vector<uint32_t> px(static_cast<size_t>(kW) * kH);
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), kW * 4);
        return px;
    }

    SDL_Surface* screen_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

// Straight-alpha ABGR pixels, as pictures come from the SVG loader.
SDL_Surface* Picture(int w, int h, Uint8 (*alphaAt)(int x, int y)) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x)
            row[x] = static_cast<Uint32>(alphaAt(x, y)) << 24 | static_cast<Uint32>(x * 3 % 256) << 16 |
                     static_cast<Uint32>(y * 5 % 256) << 8 | 0x40;
    }
    return s;
}

// Clear sky, a solid block, a soft band, a lone soft pixel in a clear tile, a hole in a solid tile;
// 181 x 150, so the last tiles of each row and column are narrower than the rest.
Uint8 Scene(int x, int y) {
    if (x == 170 && y == 9) return 77;
    if (x == 40 && y == 100) return 0;
    if (y >= 90) return 255;
    if (y >= 60) return static_cast<Uint8>(x % 256);
    if (x >= 120 && y >= 20) return 255;
    return 0;
}

TEST_F(PicturePiecesTest, PiecesDrawExactlyTheWholePicture) {
    SDL_Surface* surface = Picture(181, 150, Scene);
    PicturePieces pieces;
    ASSERT_TRUE(PicturePieces::Cut(surface, pieces));
    // No pixel is drawn twice, and the clear part of the picture is not drawn at all.
    long covered = 0;
    std::vector<int> hits(181 * 150);
    for (const auto* list : {&pieces.opaque, &pieces.blended})
        for (const PicturePieces::Rect& r : *list)
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x) ++hits[y * 181 + x], ++covered;
    EXPECT_TRUE(std::all_of(hits.begin(), hits.end(), [](int n) { return n <= 1; }));
    EXPECT_LT(covered, 181L * 150);
    EXPECT_EQ(hits[9 * 181 + 170], 1) << "the lone soft pixel is drawn";
    EXPECT_FALSE(pieces.opaque.empty());

    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Partly off the screen on the left, as a picture at the canvas edge is.
    for (SDL_Point at : {SDL_Point{30, 20}, SDL_Point{-25, 61}}) {
        PaintBackground();
        SDL_Rect dst{at.x, at.y, surface->w, surface->h};
        SDL_RenderCopy(renderer_, texture, nullptr, &dst);
        std::vector<uint32_t> whole = Pixels();
        PaintBackground();
        pieces.Draw(renderer_, texture, at.x, at.y);
        EXPECT_EQ(Pixels(), whole) << at.x;
    }
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(surface);
}

TEST_F(PicturePiecesTest, SmallOrSoftAllOverPicturesAreDrawnWhole) {
    struct Case {
        int w, h;
        Uint8 (*alpha)(int, int);
    } cases[] = {
        {100, 100, Scene},                                              // too small to be worth it
        {256, 256, [](int, int) -> Uint8 { return 128; }},              // soft everywhere
        {256, 256, [](int x, int y) -> Uint8 { return (x + y) % 2 ? 0 : 255; }}, // every tile mixed
    };
    for (const Case& c : cases) {
        SDL_Surface* s = Picture(c.w, c.h, c.alpha);
        PicturePieces pieces;
        EXPECT_FALSE(PicturePieces::Cut(s, pieces)) << c.w;
        EXPECT_TRUE(pieces.opaque.empty() && pieces.blended.empty());
        SDL_FreeSurface(s);
    }
}

// A ground strip drawn taller than its own shape: resampled once when the size holds, and then
// what reaches the screen is what scaling the picture on every copy gave.
TEST_F(PicturePiecesTest, APictureDrawnStretchedIsResampledOnceToTheSamePixels) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("siegeline-pieces-" + std::to_string(::getpid()));
    fs::create_directories(root / "Test");
    {
        std::ofstream svg(root / "Test" / "Strip.svg");
        svg << R"(<svg xmlns="http://www.w3.org/2000/svg" width="600" height="100" viewBox="0 0 600 100">)"
               R"(<rect x="0" y="30" width="600" height="70" fill="#7b5a36"/>)"
               R"(<path d="M0 30 Q 150 0 300 30 T 600 30 L 600 40 L 0 40 Z" fill="#4f7f35" fill-opacity="0.8"/>)"
               R"(<ellipse cx="100" cy="15" rx="60" ry="10" fill="#ffffff" fill-opacity="0.3"/></svg>)";
    }
    const std::string previousRoot = Resources::Root();
    Resources::SetRoot(root.string());
    const PictureId strip = PictureRegistry::Intern("Test/Strip");
    {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1"); // as the backend sets it
        SdlPictureCache cache(renderer_);
        cache.SetExactSizes(true);
        const int w = 300, h = 71; // not the picture's 6:1
        SdlPictureCache::Texture base, sized;
        int madeAt = -1;
        for (int frame = 0; frame < 4 && madeAt < 0; ++frame) {
            cache.BeginFrame();
            base = cache.Get(strip, static_cast<float>(w), static_cast<float>(h));
            ASSERT_NE(base.texture, nullptr);
            ASSERT_FALSE(base.width == w && base.height == h) << "rasterised at its own shape";
            sized = cache.Stretched(strip, base, w, h);
            if (sized.texture) madeAt = frame;
            cache.EndFrame();
        }
        // Not for a size seen once (a picture growing into place), but soon once it holds.
        EXPECT_GE(madeAt, 1);
        ASSERT_NE(sized.texture, nullptr);
        EXPECT_EQ(sized.width, w);
        EXPECT_EQ(sized.height, h);

        PaintBackground();
        SDL_Rect dst{10, 40, w, h};
        SDL_SetTextureBlendMode(base.texture, SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(renderer_, base.texture, nullptr, &dst);
        std::vector<uint32_t> scaled = Pixels();
        PaintBackground();
        if (sized.pieces) sized.pieces->Draw(renderer_, sized.texture, dst.x, dst.y);
        else SDL_RenderCopy(renderer_, sized.texture, nullptr, &dst);
        EXPECT_EQ(Pixels(), scaled);
        EXPECT_NE(sized.pieces, nullptr) << "the solid earth is copied, the clear sky left out";
    }
    Resources::SetRoot(previousRoot);
    PictureRegistry::Clear();
    fs::remove_all(root);
}

} // namespace
