// The four-lane sprite placement against the plain one: the desktop draws with the first, the
// browser with the second, and both must put every sprite in the very same place, to the bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "platform/render/SpritePlace.h"

using namespace platform;

namespace {

#if defined(__SSE2__)

// Runs the same sprite, transform and camera through the plain placer once and the four-lane
// placer twice, then compares the resulting records. Entry and Placement build the inputs,
// ExpectSame makes the three calls, and Differences names the fields that disagree, so a failure
// reads as a short list of names. One test walks a table of hand-picked edge cases, the other a
// long run of seeded random sprites. All of it is compiled only where __SSE2__ is defined;
// elsewhere no test is registered.
uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// Field by field, floats by their bits: -0 is not 0 and a NaN must be the same NaN.
std::string Differences(const DrawSprite& a, const DrawSprite& b) {
    std::string out;
    // Every name is followed by a space, so an empty result means that all compared fields match,
    // which is what ExpectSame asks for. A field added to DrawSprite needs its own check here, or
    // a difference in it goes unnoticed.
    auto f = [&](const char* name, float x, float y) {
        if (Bits(x) != Bits(y)) out += std::string(name) + " ";
    };
    if (a.picture != b.picture) out += "picture ";
    f("x", a.x, b.x);
    f("y", a.y, b.y);
    f("width", a.width, b.width);
    f("height", a.height, b.height);
    f("pivotX", a.pivotX, b.pivotX);
    f("pivotY", a.pivotY, b.pivotY);
    f("rotation", a.rotationDeg, b.rotationDeg);
    f("r", a.color.r, b.color.r);
    f("g", a.color.g, b.color.g);
    f("b", a.color.b, b.color.b);
    f("a", a.color.a, b.color.a);
    if (a.flipX != b.flipX) out += "flipX ";
    if (a.flipY != b.flipY) out += "flipY ";
    if (a.fill != b.fill) out += "fill ";
    f("fillAmount", a.fillAmount, b.fillAmount);
    if (a.fillOrigin != b.fillOrigin) out += "fillOrigin ";
    if (a.fillClockwise != b.fillClockwise) out += "fillClockwise ";
    return out;
}

// tx, ty, sx and sy go to Placement; width, height and flips go to Entry.
struct Case {
    const char* name;
    float tx, ty, sx, sy, width, height;
    uint8_t flips = 0;
};

// The four-lane form both ways a sprite is written: kept in the cache and streamed past it.
void ExpectSame(const SpriteEntry& e, const TransformStore::Drawn& t, const CameraView& view, const std::string& what) {
    DrawSprite plain;
    // SSE streaming stores fault on an address that is not 16-byte aligned; 64 covers that and
    // starts each record on a cache line.
    alignas(64) DrawSprite wide, streamed;
    std::memset(static_cast<void*>(&wide), 0xab, sizeof wide); // nothing may be left from before
    std::memset(static_cast<void*>(&streamed), 0xcd, sizeof streamed);
    const bool shown = PlainSpritePlacer(view).Place(e, t, &plain);
    // A failed ASSERT leaves only this function, so the calling loop carries on unless it checks
    // for failure itself.
    ASSERT_EQ(WideSpritePlacer(view).Place(e, t, &wide), shown) << what;
    ASSERT_EQ(WideSpritePlacer(view).Place<SpriteStore::Streamed>(e, t, &streamed), shown) << what;
    // Streaming stores are weakly ordered, so they are fenced before the record is compared.
    WideSpritePlacer::Fence();
    // For a sprite that is not shown only the refusal has to agree; the records are not compared.
    if (shown) {
        EXPECT_EQ(Differences(plain, wide), "") << what;
        EXPECT_EQ(Differences(plain, streamed), "") << what << " (streamed)";
    }
}

SpriteEntry Entry(float width, float height, uint8_t flips) {
    SpriteEntry e;
    e.slot = 3;
    e.picture = 17;
    e.width = width;
    e.height = height;
    // The two pivots and the four colour channels all differ, so values landing in each other's
    // lanes cannot go unseen.
    e.pivotX = 0.25f;
    e.pivotY = 0.75f;
    e.color = {0.1f, 0.2f, 0.3f, 0.4f};
    e.flags = static_cast<uint8_t>(SpriteEntry::kRunning | SpriteEntry::kSprite | SpriteEntry::kShows | flips);
    return e;
}

TransformStore::Drawn Placement(float tx, float ty, float sx, float sy) {
    return {tx, ty, sx, sy, 33.5f};
}

TEST(SpritePlaceTest, FourLanesPlaceEdgeCasesExactlyAsThePlainForm) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr uint8_t kBoth = SpriteEntry::kFlipX | SpriteEntry::kFlipY;
    // The edge rows are laid out for the first view, centred on x 1: -9.6 and 11.6 both lie 10.6
    // units from it. The rows just past an edge go 0.01 further, one pixel at 100 pixels per unit.
    const Case cases[] = {
        {"centre", 1, 0, 1, 1, 1, 1},
        {"mirrored across", 1, 0, -1, 1, 1, 1},
        {"mirrored upright", 1, 0, 1, -1, 1, 1},
        {"mirrored and flipped back", 1, 0, -1, -1, 1, 1, kBoth},
        {"flipped only", 1, 0, 1, 1, 1, 1, SpriteEntry::kFlipX},
        {"flipped upright only", 1, 0, 1, 1, 1, 1, SpriteEntry::kFlipY},
        {"scale minus zero: no size", 1, 0, -0.0f, 1, 1, 1},
        {"no width", 1, 0, 1, 1, 0, 1},
        {"negative height", 1, 0, 1, 1, 1, -1},
        {"left edge touched", -9.6f, 0, 1, 1, 0.5f, 0.5f},
        {"just past the left edge", -9.61f, 0, 1, 1, 0.5f, 0.5f},
        {"right edge touched", 11.6f, 0, 1, 1, 0.5f, 0.5f},
        {"just past the right edge", 11.61f, 0, 1, 1, 0.5f, 0.5f},
        {"top edge touched", 1, 6.4f, 1, 1, 0.5f, 0.5f},
        {"bottom edge touched", 1, -6.4f, 1, 1, 0.5f, 0.5f},
        {"just past the bottom edge", 1, -6.41f, 1, 1, 0.5f, 0.5f},
        {"far away", 500, 500, 1, 1, 1, 1},
        {"NaN position", nan, 0, 1, 1, 1, 1},
        {"NaN scale", 1, 0, nan, 1, 1, 1},
        {"infinite position", inf, 0, 1, 1, 1, 1},
        {"infinite size", 1, 0, inf, 1, 1, 1},
        {"tiny", 1, 0, 1e-30f, 1e-30f, 1, 1},
        {"huge", 1, 0, 1e30f, 1e30f, 1, 1},
    };
    const CameraView views[] = {{1, 0, 100}, {-3.25f, 2.5f, 64}, {0, 0, 1e-3f}};
    for (const CameraView& view : views)
        for (const Case& c : cases)
            ExpectSame(Entry(c.width, c.height, c.flips), Placement(c.tx, c.ty, c.sx, c.sy), view,
                       std::string(c.name) + " at ppu " + std::to_string(view.pixelsPerUnit));
}

TEST(SpritePlaceTest, FourLanesPlaceRandomSpritesExactlyAsThePlainForm) {
    std::mt19937 rng(13);
    std::uniform_real_distribution<float> place(-30, 30), scale(-3, 3), size(-0.2f, 4);
    std::uniform_int_distribution<int> flips(0, 3);
    int shown = 0;
    for (int i = 0; i < 20000; ++i) {
        // The camera stays within 3 units of the origin at 20 to 320 pixels per unit while sprites
        // spread over 30 units each way, so some fall in view and others do not.
        const CameraView view{place(rng) * 0.1f, place(rng) * 0.1f, 20 + 100 * std::fabs(scale(rng))};
        // 0 to 3 times kFlipX covers no flip, either flip and both, as long as kFlipY is the next
        // bit up.
        const SpriteEntry e = Entry(size(rng), size(rng), static_cast<uint8_t>(flips(rng) * SpriteEntry::kFlipX));
        const TransformStore::Drawn t = Placement(place(rng), place(rng), scale(rng), scale(rng));
        ExpectSame(e, t, view, "case " + std::to_string(i));
        DrawSprite s;
        shown += PlainSpritePlacer(view).Place(e, t, &s);
        // Stops at the first case that differs instead of reporting thousands more.
        if (HasFailure()) return;
    }
    // Both sides of every test were taken.
    EXPECT_GT(shown, 2000);
    // Together the bounds ask for 10 to 90 percent of the 20000 cases to be shown, so two placers
    // that both refused nearly everything could not pass.
    EXPECT_LT(shown, 18000);
}

#endif

} // namespace
