// What each tile shows, as a signature per tile: a tile whose calls and their order are the same in
// two frames is unchanged, whatever happened elsewhere; anything else changes it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/backend/sdl/ScreenTiles.h"
#include "platform/backend/sdl/TileSignatures.h"

using namespace platform;

namespace {

struct Call {
    int x0, y0, x1, y1;
    uint64_t signature;
};

TileSignatures Frame(const std::vector<Call>& calls, int w = 100, int h = 50) {
    TileSignatures t;
    t.Reset(w, h);
    for (const Call& c : calls) t.Add(c.x0, c.y0, c.x1, c.y1, c.signature);
    return t;
}

std::vector<ScreenTiles::Rect> Changed(const TileSignatures& now, const TileSignatures& before) {
    ScreenTiles out;
    now.MarkChanged(before, out);
    return out.Rects();
}

TEST(TileSignaturesTest, OnlyTilesWhoseCallsDifferAreChanged) {
    const Call ground{0, 0, 100, 50, 1}, coin{20, 20, 30, 30, 2}, bar{70, 0, 100, 12, 3};
    const TileSignatures before = Frame({ground, coin, bar});

    struct Case {
        const char* what;
        std::vector<Call> now;
        std::vector<ScreenTiles::Rect> changed;
    };
    const std::vector<Case> cases = {
        {"the same calls", {ground, coin, bar}, {}},
        {"the coin moved a tile right: where it was and where it is",
         {ground, {36, 20, 46, 30, 2}, bar}, {{16, 16, 32, 16}}},
        {"the coin drawn differently in place (another texture, colour or size)",
         {ground, {20, 20, 30, 30, 9}, bar}, {{16, 16, 16, 16}}},
        {"the coin and the bar in the other order: only where both lie would it matter, and they do not",
         {ground, bar, coin}, {}},
        {"the coin gone", {ground, bar}, {{16, 16, 16, 16}}},
        {"a call off the screen changes nothing", {ground, coin, bar, {-40, -40, -1, -1, 7}}, {}},
        {"a call cut at the screen's edge changes the tiles it reaches",
         {ground, coin, bar, {95, 45, 300, 300, 7}}, {{80, 32, 20, 18}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Changed(Frame(c.now), before), c.changed) << c.what;

    // Order within one tile is the picture: two calls over each other, swapped, change it.
    const Call a{0, 0, 10, 10, 5}, b{4, 4, 14, 14, 6};
    EXPECT_EQ(Changed(Frame({a, b}), Frame({b, a})), (std::vector<ScreenTiles::Rect>{{0, 0, 16, 16}}));
    // Another screen size: nothing is known, every tile changed.
    EXPECT_EQ(Changed(Frame({ground}, 100, 50), Frame({ground}, 100, 60)),
              (std::vector<ScreenTiles::Rect>{{0, 0, 100, 50}}));
}

} // namespace
