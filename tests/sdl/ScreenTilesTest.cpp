// The screen's tiles a frame drew over, and the still layer put back only there: the picture must be
// what putting all of the layer back gives, frame after frame.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/backend/sdl/ScreenTiles.h"
#include "platform/backend/sdl/SdlStaticLayer.h"

using namespace platform;

namespace {

// Every pixel of every rectangle, counted: each marked tile's pixels once, nothing else.
std::vector<int> Coverage(ScreenTiles& tiles) {
    std::vector<int> hits(static_cast<size_t>(tiles.Width()) * tiles.Height(), 0);
    for (const ScreenTiles::Rect& r : tiles.Rects())
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) ++hits[static_cast<size_t>(y) * tiles.Width() + x];
    return hits;
}

TEST(ScreenTilesTest, RectanglesCoverTheMarkedTilesOnceAndStopAtTheEdge) {
    ScreenTiles tiles;
    tiles.Reset(100, 50); // neither side a whole number of tiles
    EXPECT_TRUE(tiles.Empty());
    EXPECT_TRUE(tiles.Rects().empty());

    tiles.Mark(70, 5, 71, 6);       // one pixel: its whole tile
    tiles.Mark(20, 3, 40, 40);      // two columns of tiles, three rows: one rectangle
    tiles.Mark(90, 40, 500, 500);   // over the corner: cut at the screen's edge
    tiles.Mark(-30, -30, -1, 200);  // off the screen: nothing
    tiles.Mark(60, 10, 60, 20);     // empty: nothing
    EXPECT_FALSE(tiles.Empty());
    const std::vector<int> hits = Coverage(tiles);
    auto tileMarked = [](int x, int y) {
        const int c = x / 16, r = y / 16;
        return (c == 4 && r == 0) || (c >= 1 && c <= 2 && r <= 2) || (c == 5 && r >= 2) || (c == 6 && r >= 2);
    };
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) ASSERT_EQ(hits[static_cast<size_t>(y) * 100 + x], tileMarked(x, y) ? 1 : 0) << x << "," << y;
    for (const ScreenTiles::Rect& r : tiles.Rects()) EXPECT_TRUE(r.x + r.w <= 100 && r.y + r.h <= 50);
    // The block of tiles at columns 1-2 is one rectangle, not one per row.
    EXPECT_NE(std::find(tiles.Rects().begin(), tiles.Rects().end(), ScreenTiles::Rect{16, 0, 32, 48}),
              tiles.Rects().end());

    // A box in fractional pixels takes every pixel it may touch, a pixel more on each side.
    tiles.Reset(100, 50);
    tiles.MarkReach(31.5f, 15.2f, 32.0f, 15.9f);
    EXPECT_EQ(tiles.Rects(), (std::vector<ScreenTiles::Rect>{{16, 0, 32, 32}}));
    tiles.Reset(100, 50);
    tiles.MarkReach(std::nanf(""), 0, 10, 10); // NaN: nothing to mark
    EXPECT_TRUE(tiles.Empty());
}

// An opaque copy overwrites only the tiles wholly inside it (and inside the clip); what the next
// frame may leave out is what was drawn over and overwritten whole.
TEST(ScreenTilesTest, TilesCoveredWholeAndTheSetsBetweenFrames) {
    ScreenTiles covered;
    covered.Reset(100, 50);
    covered.MarkCovered(10, 0, 70, 40, 0, 0, 100, 50); // whole tiles: columns 1-3, rows 0-1
    covered.MarkCovered(90, 0, 200, 30, 0, 0, 100, 50); // to the edge: the narrow last column
    covered.MarkCovered(0, 0, 100, 50, 20, 0, 30, 50);  // clipped to less than a tile: none
    const std::vector<int> hits = Coverage(covered);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) {
            const int c = x / 16, r = y / 16;
            const bool want = (c >= 1 && c <= 3 && r <= 1) || (c == 6 && r == 0);
            ASSERT_EQ(hits[static_cast<size_t>(y) * 100 + x], want ? 1 : 0) << x << "," << y;
        }

    ScreenTiles drawn;
    drawn.Reset(100, 50);
    drawn.Mark(0, 0, 40, 20); // columns 0-2, rows 0-1
    ScreenTiles putBack = drawn, leftOut = drawn;
    putBack.Remove(covered);
    leftOut.KeepCommon(covered);
    EXPECT_EQ(putBack.Rects(), (std::vector<ScreenTiles::Rect>{{0, 0, 16, 32}}));
    EXPECT_EQ(leftOut.Rects(), (std::vector<ScreenTiles::Rect>{{16, 0, 32, 32}}));
    EXPECT_TRUE(leftOut.Within(covered));
    EXPECT_FALSE(drawn.Within(covered));
    ScreenTiles other;
    other.Reset(64, 64); // another screen: nothing is known to be covered
    EXPECT_FALSE(leftOut.Within(other));
    leftOut.KeepCommon(other);
    EXPECT_TRUE(leftOut.Empty());
}

// A layer of still squares under moving ones, on a target that keeps its pixels (as a window
// surface does), against the same frames drawn with all of the layer put back.
class KeptScreenTest : public ::testing::Test {
protected:
    static constexpr int kW = 160, kH = 96;
    struct Target {
        SDL_Surface* surface = nullptr;
        SDL_Renderer* renderer = nullptr;
        std::unique_ptr<SdlStaticLayer> layer;
    };
    void SetUp() override {
        for (Target* t : {&kept_, &whole_}) {
            t->surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
            ASSERT_NE(t->surface, nullptr);
            t->renderer = SDL_CreateSoftwareRenderer(t->surface);
            ASSERT_NE(t->renderer, nullptr);
            t->layer = std::make_unique<SdlStaticLayer>(t->renderer);
        }
    }
    void TearDown() override {
        for (Target* t : {&kept_, &whole_}) {
            t->layer.reset();
            SDL_DestroyRenderer(t->renderer);
            SDL_FreeSurface(t->surface);
        }
    }

    // Each sprite a see-through square of its colour and size: drawing one twice shows.
    static void Paint(SDL_Renderer* r, const DrawList& list, size_t from, size_t to, ScreenTiles* marks) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        for (size_t i = from; i < to; ++i) {
            const DrawSprite& s = list.sprites[list.commands[i].index];
            SDL_SetRenderDrawColor(r, Uint8(s.color.r * 255), Uint8(s.color.g * 255), Uint8(s.color.b * 255),
                                   Uint8(s.color.a * 255));
            SDL_FRect box{s.x, s.y, s.width, s.height};
            SDL_RenderFillRectF(r, &box);
            if (marks) marks->MarkReach(box.x, box.y, box.x + box.w, box.y + box.h);
        }
    }
    // One frame on a target; with `keep`, the tiles drawn over last frame are handed to the layer.
    size_t Frame(Target& t, const DrawList& list, bool keep) {
        auto paint = [&](size_t n) {
            SDL_SetRenderDrawColor(t.renderer, 10, 20, 30, 255);
            SDL_RenderClear(t.renderer);
            Paint(t.renderer, list, 0, n, nullptr);
        };
        ScreenTiles* over = keep && keptValid_ && before_.Width() == kW ? &before_ : nullptr;
        size_t first = t.layer->Draw(list, kW, kH, paint, over);
        if (first == 0) {
            SDL_SetRenderDrawColor(t.renderer, 10, 20, 30, 255);
            SDL_RenderClear(t.renderer);
        }
        now_.Reset(kW, kH);
        Paint(t.renderer, list, first, list.commands.size(), keep ? &now_ : nullptr);
        if (keep) {
            keptValid_ = first > 0;
            std::swap(now_, before_);
        }
        return first;
    }
    static std::vector<uint32_t> Pixels(SDL_Renderer* r) {
        std::vector<uint32_t> px(kW * kH);
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), kW * 4);
        return px;
    }
    static DrawSprite Square(float x, float y, float size, Color c) {
        DrawSprite s;
        s.x = x;
        s.y = y;
        s.width = s.height = size;
        s.color = c;
        return s;
    }

    Target kept_, whole_;
    ScreenTiles now_, before_;
    bool keptValid_ = false;
};

TEST_F(KeptScreenTest, PuttingBackOnlyTheTilesDrawnOverGivesTheWholePicture) {
    size_t partialFrames = 0;
    for (int f = 0; f < 60; ++f) {
        DrawList list;
        list.clearColor = Color::Rgba8(10, 20, 30);
        // The still part: big squares that hold; at frame 30 one of them changes (a spot built on),
        // so the layer is drawn afresh.
        list.Add(Square(0, 0, 80, Color::Rgba8(200, 180, 40)));
        list.Add(Square(60, 30, 70, f < 30 ? Color::Rgba8(40, 160, 220, 200) : Color::Rgba8(220, 60, 60, 200)));
        list.Add(Square(110, 5, 40, Color::Rgba8(90, 200, 90, 150)));
        // The moving part: squares that walk, one that appears and goes, one off the screen's edge.
        list.Add(Square(f * 2.7f, 40 + (f % 7) * 1.5f, 12, Color::Rgba8(250, 250, 250, 128)));
        list.Add(Square(150 - f * 1.3f, 80 - f * 0.9f, 9.5f, Color::Rgba8(20, 20, 20, 180)));
        if (f % 10 < 4) list.Add(Square(33.3f, 66.6f, 20, Color::Rgba8(255, 0, 255, 90)));
        list.Add(Square(150 + (f % 3) * 4.0f, -5, 30, Color::Rgba8(0, 255, 255, 200)));
        const size_t before = kept_.layer->PartialPuts();
        Frame(kept_, list, true);
        Frame(whole_, list, false);
        partialFrames += kept_.layer->PartialPuts() - before;
        ASSERT_EQ(Pixels(kept_.renderer), Pixels(whole_.renderer)) << "frame " << f;
    }
    // The layer was drawn twice (at the start and at frame 30); between, only tiles were put back.
    EXPECT_EQ(kept_.layer->Rebuilds(), 2u);
    EXPECT_GE(partialFrames, 50u);
}

} // namespace
