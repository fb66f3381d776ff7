// The desktop backend's arithmetic, without a window: letterboxing, fill cropping, the radial fan
// and the SVG size steps.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "platform/backend/sdl/Letterbox.h"
#include "platform/backend/sdl/SdlPictureCache.h"
#include "platform/backend/sdl/SpriteGeometry.h"

using namespace platform;

namespace {

float Area(const std::vector<SpriteVertex>& tris) {
    float a = 0;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const auto &p = tris[i], &q = tris[i + 1], &r = tris[i + 2];
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}

SpriteVertex Centroid(const std::vector<SpriteVertex>& tris) {
    SpriteVertex c{};
    for (const auto& v : tris) { c.x += v.x; c.y += v.y; }
    c.x /= static_cast<float>(tris.size());
    c.y /= static_cast<float>(tris.size());
    return c;
}

DrawSprite Box(float x, float y, float w, float h) {
    DrawSprite s;
    s.x = x; s.y = y; s.width = w; s.height = h;
    return s;
}

TEST(Letterbox, FitsAndMapsBothWays) {
    struct Case { float w, h, scale, ox, oy; };
    const Case cases[] = {
        {1920, 1080, 1, 0, 0},
        {1280, 720, 2.0f / 3.0f, 0, 0},
        {1000, 720, 1000.0f / 1920.0f, 0, (720 - 1080 * 1000.0f / 1920.0f) / 2}, // bars top and bottom
        {2560, 1080, 1, 320, 0},                                                 // bars left and right
    };
    for (const auto& c : cases) {
        Letterbox b = Letterbox::Fit(c.w, c.h);
        EXPECT_FLOAT_EQ(b.scale, c.scale);
        EXPECT_NEAR(b.offsetX, c.ox, 1e-3);
        EXPECT_NEAR(b.offsetY, c.oy, 1e-3);
        // The canvas centre is the window centre; corners land on the bars' edges.
        EXPECT_NEAR(b.ToCanvasX(c.w / 2), 960, 1e-3);
        EXPECT_NEAR(b.ToCanvasY(c.h / 2), 540, 1e-3);
        EXPECT_NEAR(b.ToCanvasY(c.oy), 0, 1e-3);
        EXPECT_NEAR(b.ToOuterX(1920), c.w - c.ox, 1e-2);
    }
    Letterbox none = Letterbox::Fit(0, 0); // a minimised window must not divide by zero
    EXPECT_FLOAT_EQ(none.scale, 1);
}

TEST(SpriteGeometry, LinearFillsCropFromTheirOrigin) {
    struct Case { FillMethod fill; int origin; bool flipX; SpriteCrop want; };
    const Case cases[] = {
        {FillMethod::None, 0, false, {true, 0, 0, 1, 1, 0, 0, 1, 1}},
        {FillMethod::Horizontal, 0, false, {true, 0, 0, 0.25f, 1, 0, 0, 0.25f, 1}},
        {FillMethod::Horizontal, 1, false, {true, 0.75f, 0, 1, 1, 0.75f, 0, 1, 1}},
        {FillMethod::Vertical, 0, false, {true, 0, 0.75f, 1, 1, 0, 0.75f, 1, 1}}, // from the bottom
        {FillMethod::Vertical, 1, false, {true, 0, 0, 1, 0.25f, 0, 0, 1, 0.25f}}, // from the top
        // Flipped, the left quarter on screen shows the right quarter of the picture.
        {FillMethod::Horizontal, 0, true, {true, 0, 0, 0.25f, 1, 0.75f, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        DrawSprite s = Box(0, 0, 100, 50);
        s.fill = c.fill;
        s.fillOrigin = c.origin;
        s.fillAmount = 0.25f;
        s.flipX = c.flipX;
        SpriteCrop got = CropForFill(s);
        EXPECT_EQ(got.visible, c.want.visible);
        EXPECT_FLOAT_EQ(got.x0, c.want.x0); EXPECT_FLOAT_EQ(got.x1, c.want.x1);
        EXPECT_FLOAT_EQ(got.y0, c.want.y0); EXPECT_FLOAT_EQ(got.y1, c.want.y1);
        EXPECT_FLOAT_EQ(got.u0, c.want.u0); EXPECT_FLOAT_EQ(got.u1, c.want.u1);
    }
    DrawSprite empty = Box(0, 0, 100, 50);
    empty.fill = FillMethod::Horizontal;
    empty.fillAmount = 0;
    EXPECT_FALSE(CropForFill(empty).visible);
    empty.fillAmount = std::nanf("");
    EXPECT_FALSE(CropForFill(empty).visible);
}

TEST(SpriteGeometry, RadialFanSweepsItsAngleWhicheverWayItTurns) {
    // The fill sweeps an angle, as a recharge clock does: every eighth of a turn ends on a corner
    // or a side's middle, so it covers exactly that share of the box; in between, the share of the
    // first eighth is tan(angle) / 8.
    const float tenth = std::tan(36.0f * 3.14159265f / 180.0f) / 8.0f;
    const std::pair<float, float> amounts[] = {{0.125f, 0.125f}, {0.375f, 0.375f}, {0.5f, 0.5f},
                                               {0.875f, 0.875f}, {1.0f, 1.0f}, {0.1f, tenth}};
    for (auto [amount, share] : amounts) {
        for (float rotation : {0.0f, 33.0f}) {
            for (int origin = 0; origin < 4; ++origin) {
                for (bool clockwise : {true, false}) {
                    DrawSprite s = Box(500, 300, 80, 40);
                    s.fill = FillMethod::Radial360;
                    s.fillAmount = amount;
                    s.fillOrigin = origin;
                    s.fillClockwise = clockwise;
                    s.rotationDeg = rotation;
                    std::vector<SpriteVertex> tris;
                    BuildSpriteTriangles(s, tris);
                    ASSERT_EQ(tris.size() % 3, 0u);
                    EXPECT_NEAR(Area(tris), share * 80 * 40, 80 * 40 * 1e-3)
                        << amount << " " << rotation << " " << origin << " " << clockwise;
                }
            }
        }
    }
}

TEST(SpriteGeometry, RadialFanStartsAtItsOriginAndTurnsTheRightWay) {
    DrawSprite s = Box(100, 100, 100, 100); // pivot in the middle: centre at (100, 100)
    s.fill = FillMethod::Radial360;
    s.fillAmount = 0.25f;
    s.fillOrigin = 0; // bottom
    std::vector<SpriteVertex> tris;

    BuildSpriteTriangles(s, tris);
    EXPECT_NEAR(tris[1].x, 100, 1e-3); // first rim point: bottom middle
    EXPECT_NEAR(tris[1].y, 150, 1e-3);
    SpriteVertex c = Centroid(tris);
    EXPECT_LT(c.x, 100); // clockwise from the bottom on screen is towards the left
    EXPECT_GT(c.y, 100);

    s.fillClockwise = false;
    BuildSpriteTriangles(s, tris);
    EXPECT_GT(Centroid(tris).x, 100);

    // Turned a quarter counter-clockwise, "bottom" now points right.
    s.fillClockwise = true;
    s.rotationDeg = 90;
    BuildSpriteTriangles(s, tris);
    EXPECT_NEAR(tris[1].x, 150, 1e-3);
    EXPECT_NEAR(tris[1].y, 100, 1e-3);

    // Picture coordinates follow flips.
    s.rotationDeg = 0;
    s.flipX = true;
    BuildSpriteTriangles(s, tris);
    EXPECT_NEAR(tris[0].u, 0.5f, 1e-6);
    for (const auto& v : tris) EXPECT_GE(v.u, 0.5f - 1e-6); // the fan is on the left, the picture's right half
}

TEST(SpriteGeometry, RectangleTurnsAboutItsPivot) {
    DrawSprite s = Box(10, 20, 40, 20);
    s.pivotX = 0;
    s.pivotY = 0;
    s.rotationDeg = 90; // counter-clockwise: the right edge now points up
    std::vector<SpriteVertex> tris;
    BuildSpriteTriangles(s, tris);
    ASSERT_EQ(tris.size(), 6u);
    EXPECT_NEAR(tris[0].x, 10, 1e-3); // the pivot stays put
    EXPECT_NEAR(tris[0].y, 20, 1e-3);
    EXPECT_NEAR(tris[1].x, 10, 1e-3); // top right corner, 40 px above
    EXPECT_NEAR(tris[1].y, -20, 1e-3);
}

TEST(SdlPictureCache, SizeStepsAreFewAndNeverTooSmall) {
    int previous = 0, distinct = 0;
    for (int wanted = 1; wanted <= 4096; ++wanted) {
        int step = SdlPictureCache::SizeStep(static_cast<float>(wanted));
        EXPECT_GE(step, wanted);
        EXPECT_EQ(step % 16, 0);
        EXPECT_LE(step, std::max(16.0, wanted * 1.25 + 16)) << wanted;
        EXPECT_GE(step, previous);
        if (step != previous) ++distinct;
        previous = step;
    }
    EXPECT_LT(distinct, 40); // 4096 sizes share a few dozen rasters
    EXPECT_EQ(SdlPictureCache::SizeStep(-5), 16);
    EXPECT_EQ(SdlPictureCache::SizeStep(std::nanf("")), 16);
}

} // namespace
