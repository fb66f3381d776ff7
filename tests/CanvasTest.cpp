/*
 * Checks canvas layout, draw order, press blocking and label revisions by building small object
 * trees and comparing computed rectangles and draw lists with numbers worked out by hand. Layout
 * is read straight from RectTransform, drawing goes through a freshly built DrawList, and presses
 * are fed in as whole engine frames whose outcome is read from the global Input. Layout rectangles
 * are y-up with the origin at the bottom left, while draw lists, screen corners and presses are
 * y-down, so many expected values are 1080 minus a height.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "CanvasTestScene.h"
#include "platform/render/Camera.h"
#include "platform/ui/RichLabel.h"

using namespace platform;

namespace {

// The tolerance of a thousandth of a unit absorbs float rounding from chained anchors, scales and
// pivots.
void ExpectRect(const CanvasRect& got, const CanvasRect& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
    EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

// What a draw list draws, in order: a sprite by its picture id, a text as -1.
std::vector<int> Sequence(const DrawList& list) {
    std::vector<int> out;
    // The command list alone carries the drawing order; index points into the sprite or the text
    // array depending on the kind, so those arrays cannot show how sprites and texts interleave.
    for (const DrawCommand& c : list.commands)
        out.push_back(c.kind == DrawCommand::Kind::Sprite ? static_cast<int>(list.sprites[c.index].picture) : -1);
    return out;
}

// Empty fixtures that share one setup and only sort the tests into groups by name.
class RectTransformTest : public CanvasTestScene {};
class CanvasTest : public CanvasTestScene {};
class LabelTest : public CanvasTestScene {};

TEST_F(RectTransformTest, AnchorsPivotOffsetAndSizeLayOutAgainstTheScreen) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        CanvasRect want;
    };
    // The size is the anchor span plus sizeDelta, and the pivot sits at its fraction of that span
    // plus the position. For the shifted partial stretch the anchors span x 480 to 1440, so the
    // width is 960, the pivot lands at 960 + 10 = 970 and the left edge at 970 - 480 = 490.
    const Case cases[] = {
        {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1920, 1080}},
        {"stretch with a 10 unit margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {10, 10, 1900, 1060}},
        {"bottom left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        {"top right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {1810, 1010, 100, 50}},
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {910, 490, 100, 100}},
        {"pivot at top left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 50}, {960, 490, 100, 50}},
        {"strip along the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}, {0, 1000, 1920, 80}},
        {"partial stretch, shifted", {0.25f, 0}, {0.75f, 0.5f}, {0.5f, 0.5f}, {10, 0}, {0, 0}, {490, 0, 960, 540}},
    };
    SceneObject* canvas = MakeCanvas();
    ExpectRect(RectTransform::Of(*canvas).Rect(), {0, 0, 1920, 1080}, "canvas root");
    for (const Case& c : cases) {
        SceneObject* o = Engine::Get().CreateObject(c.what, canvas);
        auto& rt = RectTransform::Of(*o);
        rt.SetAnchors(c.anchorMin, c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetAnchoredPosition(c.position);
        rt.SetSizeDelta(c.sizeDelta);
        ExpectRect(rt.Rect(), c.want, c.what);
        EXPECT_EQ(rt.GetCanvas(), canvas->GetComponent<Canvas>()) << c.what;
    }
}

TEST_F(RectTransformTest, ScaleAndRotationActAboutThePivotAndReachChildren) {
    SceneObject* canvas = MakeCanvas();
    SceneObject* popup = MakeBox(canvas, {760, 440, 400, 200}, "Popup"); // centred on 960, 540
    popup->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    SceneObject* fill = Engine::Get().CreateObject("Fill", popup);
    // Stretching fills the popup's own 400 x 200; the popup's scale of 0.5 about its centre then
    // gives 200 x 100 starting at 860, 490.
    RectTransform::Of(*fill).SetStretch();
    ExpectRect(RectTransform::Of(*fill).Rect(), {860, 490, 200, 100}, "stretched child of a half-size popup");

    SceneObject* badge = Engine::Get().CreateObject("Badge", fill);
    auto& badgeRect = RectTransform::Of(*badge);
    badgeRect.SetAnchors({1, 1}, {1, 1});
    badgeRect.SetPivot({1, 1});
    badgeRect.SetSizeDelta({40, 20});
    // The fill's top-right corner is at 1060, 590 and the badge's pivot is pinned there. At the
    // inherited half scale 40 x 20 becomes 20 x 10, which leaves 1040, 580 as the bottom left.
    ExpectRect(badgeRect.Rect(), {1040, 580, 20, 10}, "corner child inherits the scale");
    badge->GetTransform().SetLocalScale({2, 2, 1});
    // The corner at 1060, 590 stays put while the box doubles to 40 x 20, so only the bottom left
    // moves.
    ExpectRect(badgeRect.Rect(), {1020, 570, 40, 20}, "own scale grows it about its top-right pivot");
    EXPECT_EQ(badgeRect.Size(), (Vec2{40, 20})) << "the laid-out size is before scale";

    // SetSize honours stretched anchors: half the popup's width is already given by the anchors.
    badgeRect.SetAnchors({0, 0}, {0.5f, 1});
    badgeRect.SetSize(300, 50);
    EXPECT_EQ(badgeRect.Size(), (Vec2{300, 50}));
    // The parent's unscaled size is 400 x 200 and the anchors span 200 x 200 of it, so the deltas
    // are 300 - 200 = 100 and 50 - 200 = -150.
    EXPECT_EQ(badgeRect.SizeDelta(), (Vec2{100, -150}));

    // A quarter turn: the wide box stands upright on screen, and hit tests follow it.
    SceneObject* wheel = MakeBox(canvas, {860, 490, 200, 100}, "Wheel");
    auto& wheelRect = RectTransform::Of(*wheel);
    // Positive angles turn counterclockwise. The bottom-left corner lies at -100, -50 from the
    // centre and turns to 50, -100, which is 1010, 440 in canvas units and 1010, 640 in y-down
    // pixels.
    wheel->GetTransform().SetLocalRotation(90);
    std::array<Vec2, 4> corners;
    ASSERT_TRUE(wheelRect.ScreenCorners(corners));
    EXPECT_NEAR(corners[0].x, 1010, 1e-3f); // bottom left, turned to the bottom right
    EXPECT_NEAR(corners[0].y, 640, 1e-3f);
    EXPECT_NEAR(wheelRect.ScreenCenter().x, 960, 1e-3f);
    EXPECT_NEAR(wheelRect.ScreenCenter().y, 540, 1e-3f);
    // This point is 80 units above the centre: inside the upright box, which reaches 100 up but
    // only 50 sideways, and outside the flat one. The point 80 units to the right behaves the
    // other way round.
    EXPECT_TRUE(wheelRect.ContainsScreenPoint(Px({960, 620})));
    EXPECT_FALSE(wheelRect.ContainsScreenPoint(Px({1040, 540})));
    wheel->GetTransform().SetLocalRotation(0);
    EXPECT_FALSE(wheelRect.ContainsScreenPoint(Px({960, 620})));
    EXPECT_TRUE(wheelRect.ContainsScreenPoint(Px({1040, 540})));

    // Without a canvas there is no screen to map to, so the hit test has to answer false and the
    // canvas lookup null.
    SceneObject* loose = Engine::Get().CreateObject("Not on a canvas");
    EXPECT_FALSE(RectTransform::Of(*loose).ContainsScreenPoint({0, 0}));
    EXPECT_EQ(RectTransform::Of(*loose).GetCanvas(), nullptr);
}

TEST_F(CanvasTest, DrawsBySortingOrderThenHierarchyWithLaterSiblingsOnTop) {
    SceneObject* front = MakeCanvas(5, "Front");
    SceneObject* back = MakeCanvas(-1, "Back");     // made later, drawn first
    SceneObject* tied = MakeCanvas(5, "Tied");       // same order as Front, made later: drawn after it
    MakeImage(back, {0, 0, 50, 50})->SetSprite(1);
    Image* a = MakeImage(front, {0, 0, 100, 100}, Color::White(), "A");
    a->SetSprite(2);
    MakeImage(&a->GameObject(), {0, 0, 10, 10}, Color::White(), "A child")->SetSprite(3);
    Image* b = MakeImage(front, {0, 0, 100, 100}, Color::White(), "B");
    b->SetSprite(4);
    // The caption is a child of B, so it is drawn right after B and shows up as the -1 behind
    // picture 4.
    MakeBox(&b->GameObject(), {0, 0, 100, 100}, "Caption")->AddComponent<Label>()->SetText("B");
    // Nothing to see: switched off, disabled, see-through, empty fill, empty text.
    MakeImage(front, {0, 0, 10, 10})->GameObject().SetActive(false);
    MakeImage(front, {0, 0, 10, 10})->SetEnabled(false);
    MakeImage(front, {0, 0, 10, 10}, Color::Clear());
    Image* empty = MakeImage(front, {0, 0, 10, 10});
    empty->SetType(ImageType::Filled);
    empty->SetFillAmount(0);
    MakeBox(front, {0, 0, 10, 10})->AddComponent<Label>();
    MakeImage(tied, {0, 0, 50, 50})->SetSprite(5);
    Idle();

    EXPECT_EQ(Sequence(Draw()), (std::vector<int>{1, 2, 3, 4, -1, 5}));

    // Moving B takes its whole subtree along, so the caption stays directly behind 4 and both now
    // precede A and its child.
    b->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(Sequence(Draw()), (std::vector<int>{1, 4, -1, 2, 3, 5}));
    // Order 9 now exceeds the 5 of the other two canvases, so picture 1 moves from first to last.
    back->GetComponent<Canvas>()->SetSortingOrder(9);
    EXPECT_EQ(Sequence(Draw()), (std::vector<int>{4, -1, 2, 3, 5, 1}));
    tied->SetActive(false);
    front->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(Sequence(Draw()), (std::vector<int>{1}));
}

TEST_F(CanvasTest, SpritesAndTextsLandInCanvasPixelsWithRotationAndScale) {
    SceneObject* canvas = MakeCanvas();
    SceneObject* box = MakeBox(canvas, {0, 0, 200, 100});
    auto& rt = RectTransform::Of(*box);
    // MakeBox places a box by its centre. Moving the pivot to the corner changes what the position
    // means, so the position is set again afterwards.
    rt.SetPivot({0, 0});
    rt.SetAnchoredPosition({100, 100});
    box->GetTransform().SetLocalScale({2, 0.5f, 1});
    box->GetTransform().SetLocalRotation(30);
    Image* image = box->AddComponent<Image>();
    image->SetColor({1, 0, 0, 0.5f});
    image->SetType(ImageType::Filled);
    image->SetFillMethod(FillMethod::Horizontal);
    image->SetFillAmount(0.25f);
    image->SetFillOrigin(1);
    Label* label = box->AddComponent<Label>();
    label->SetText("Wave 3");
    Idle();

    const DrawList& list = Draw();
    ASSERT_EQ(list.sprites.size(), 1u);
    ASSERT_EQ(list.texts.size(), 1u);
    const DrawSprite& s = list.sprites[0];
    EXPECT_FLOAT_EQ(s.x, 100);
    // The sprite position is the pivot point in y-down pixels: 1080 - 100 = 980. Width and height
    // are already scaled, 200 * 2 and 100 * 0.5, but not rotated.
    EXPECT_FLOAT_EQ(s.y, 980);
    EXPECT_NEAR(s.width, 400, 1e-3f);
    EXPECT_NEAR(s.height, 50, 1e-3f);
    EXPECT_FLOAT_EQ(s.pivotX, 0);
    EXPECT_FLOAT_EQ(s.pivotY, 1) << "pivot at the bottom is 1 from the top";
    EXPECT_NEAR(s.rotationDeg, 30, 1e-3f);
    EXPECT_EQ(s.color, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(s.fill, FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(s.fillAmount, 0.25f);
    EXPECT_EQ(s.fillOrigin, 1);

    const DrawText& t = list.texts[0];
    EXPECT_EQ(*t.text, "Wave 3");
    // The unturned box around the rect's centre, which has turned 30 degrees about the pivot.
    const float c = std::cos(30 * kDeg2Rad), sn = std::sin(30 * kDeg2Rad);
    // t.x is the left edge of the unturned 400 x 50 box, so adding 200 gives its centre. From the
    // pivot that centre is 200 right and 25 up; turned by 30 degrees it lands near 260.7, 858.3.
    EXPECT_NEAR(t.x + 200, 100 + 200 * c - 25 * sn, 1e-3f);
    EXPECT_NEAR(t.y + 25, 980 - (200 * sn + 25 * c), 1e-3f);
    EXPECT_NEAR(t.width, 400, 1e-3f);
    EXPECT_NEAR(t.height, 50, 1e-3f);
    // A vertical scale of 0.5 makes this 16 out of an unscaled size of 32; the horizontal scale of
    // 2 plays no part.
    EXPECT_NEAR(t.size, 16, 1e-3f) << "the font follows the vertical scale";
    EXPECT_NEAR(t.rotationDeg, 30, 1e-3f);
}

TEST_F(CanvasTest, FillAmountIsClampedAndBadValuesAreLogged) {
    SceneObject* canvas = MakeCanvas();
    Image* image = MakeImage(canvas, {0, 0, 10, 10});
    const struct {
        float in, want;
    } cases[] = {{-0.5f, 0}, {0.25f, 0.25f}, {1.5f, 1}, {std::numeric_limits<float>::infinity(), 1},
                 {std::numeric_limits<float>::quiet_NaN(), 0}};
    // Infinity clamps like any large number. NaN compares false with every bound, so it cannot be
    // clamped by comparison and has to come out as 0 with a log line.
    for (auto c : cases) {
        image->SetFillAmount(c.in);
        EXPECT_EQ(image->FillAmount(), c.want) << c.in;
    }
    EXPECT_TRUE(Log::CapturedContains("fill amount is not a number"));
    image->SetFillOrigin(7);
    // 3 is the highest origin kept, so 7 is pulled down to it and the refused number is logged.
    EXPECT_EQ(image->FillOrigin(), 3);
    EXPECT_TRUE(Log::CapturedContains("fill origin 7"));
}

TEST_F(CanvasTest, ARaycastImageTakesThePressOnlyWhileItCanBeSeen) {
    SceneObject* canvas = MakeCanvas();
    Image* blocker = MakeImage(canvas, {100, 100, 200, 200}, Color::Clear()); // see-through still blocks
    const Vec2 on = Px({200, 200});

    Press(on);
    // Two separate effects are checked: the press is marked as consumed, and PointerDown stops
    // reporting it to code that polls Input.
    EXPECT_TRUE(Input::PointerConsumed());
    EXPECT_FALSE(Input::PointerDown()) << "the map must not see a press the canvas took";
    Release(on);
    Press(Px({400, 200}));
    EXPECT_TRUE(Input::PointerDown()) << "a press beside it reaches the map";
    Release(Px({400, 200}));

    // Each hide function takes true to hide and false to undo exactly that change, so the blocker
    // is whole again before the next case runs.
    const struct {
        const char* what;
        std::function<void(bool)> hide;
    } cases[] = {
        {"canvas object switched off", [&](bool h) { canvas->SetActive(!h); }},
        {"canvas disabled", [&](bool h) { canvas->GetComponent<Canvas>()->SetEnabled(!h); }},
        {"widget switched off", [&](bool h) { blocker->GameObject().SetActive(!h); }},
        {"image disabled", [&](bool h) { blocker->SetEnabled(!h); }},
        {"not a raycast target", [&](bool h) { blocker->SetRaycastTarget(!h); }},
        {"scaled to nothing", [&](bool h) { blocker->GetTransform().SetLocalScale({h ? 0.0f : 1.0f, 1, 1}); }},
    };
    for (const auto& c : cases) {
        c.hide(true);
        Press(on);
        EXPECT_TRUE(Input::PointerDown()) << c.what;
        // The release ends this press, so the next Press starts a new one.
        Release(on);
        c.hide(false);
        Press(on);
        EXPECT_FALSE(Input::PointerDown()) << c.what << ", shown again";
        Release(on);
    }
    // Labels do not block unless asked, so captions over the map stay out of the way.
    Label* caption = MakeBox(canvas, {500, 500, 200, 50})->AddComponent<Label>();
    caption->SetText("Gold");
    // 600, 525 is the middle of the caption and lies outside the blocker, so only the label could
    // have taken this press.
    Press(Px({600, 525}));
    EXPECT_TRUE(Input::PointerDown());
}

TEST_F(CanvasTest, WorldCanvasFollowsTheCameraAndDrawsUnderScreenCanvases) {
    SceneObject* camObject = Engine::Get().CreateObject("Main Camera");
    camObject->SetTag("MainCamera");
    camObject->AddComponent<Camera>(); // 100 pixels to a map unit, centred on the origin

    SceneObject* screen = MakeCanvas(-5, "Screen");
    MakeImage(screen, {0, 0, 10, 10})->SetSprite(2);
    SceneObject* world = MakeCanvas(10, "Health bar");
    world->GetComponent<Canvas>()->SetRenderMode(RenderMode::WorldSpace);
    world->GetTransform().SetLocalPosition({2, 1, 0});
    world->GetTransform().SetLocalScale({0.01f, 0.01f, 1}); // 200 x 100 canvas units = 2 x 1 map units
    RectTransform::Of(*world).SetSizeDelta({200, 100});
    SceneObject* bar = Engine::Get().CreateObject("Bar", world);
    RectTransform::Of(*bar).SetStretch();
    bar->AddComponent<Image>()->SetSprite(1);
    Idle();

    const DrawList& list = Draw();
    // The world canvas comes first although its sorting order is 10 against -5: the render mode is
    // weighed before the order.
    ASSERT_EQ(Sequence(list), (std::vector<int>{1, 2}));
    // Map position 2, 1 at 100 pixels a unit is 200 right of and 100 above the screen centre: 960
    // + 200 = 1160 and 540 - 100 = 440.
    EXPECT_NEAR(list.sprites[0].x, 1160, 1e-2f);
    EXPECT_NEAR(list.sprites[0].y, 440, 1e-2f);
    EXPECT_NEAR(list.sprites[0].width, 200, 1e-2f);
    EXPECT_NEAR(list.sprites[0].height, 100, 1e-2f);

    // The bar reaches 100 pixels sideways and 50 up and down from its centre, so an offset of 90,
    // 40 hits it and 110 to the side misses.
    Press({1160 + 90, 440 + 40});
    EXPECT_FALSE(Input::PointerDown());
    Release({0, 0});
    Press({1160 + 110, 440});
    EXPECT_TRUE(Input::PointerDown());
    Release({0, 0});

    camObject->GetTransform().SetLocalPosition({1, 0, 0});
    // The camera moves one map unit to the right, so everything in the world shifts 100 pixels to
    // the left on screen.
    EXPECT_NEAR(Draw().sprites[0].x, 1060, 1e-2f);
    EXPECT_NEAR(RectTransform::Of(*bar).ScreenCenter().x, 1060, 1e-2f);

    camObject->SetActive(false);
    EXPECT_EQ(Sequence(Draw()), (std::vector<int>{2})) << "no camera: the world canvas has nowhere to be";
    Press({1060, 440});
    EXPECT_TRUE(Input::PointerDown());
}

TEST_F(LabelTest, RevisionBumpsOnlyWhenWhatIsDrawnChanges) {
    SceneObject* canvas = MakeCanvas();
    SceneObject* box = MakeBox(canvas, {0, 0, 300, 60});
    Label* label = box->AddComponent<Label>();
    // The setters run in turn on the same label and their values pile up. Each value has to differ
    // from what the label holds at that moment, or the first check of its entry fails.
    const struct {
        const char* what;
        std::function<void()> set;
    } changes[] = {
        {"text", [&] { label->SetText("Wave 1"); }},
        {"font size", [&] { label->SetFontSize(48); }},
        {"font", [&] { label->SetFont(PictureId{7}); }},
        {"alignment", [&] { label->SetAlign(TextAlign::Left); }},
        {"vertical alignment", [&] { label->SetVAlign(TextVAlign::Top); }},
        {"wrap", [&] { label->SetWrap(true); }},
        {"outline", [&] { label->SetOutline(true); }},
        {"colour", [&] { label->SetColor(Color::Black()); }},
        {"rich text", [&] { label->SetRichText(true); }},
    };
    for (const auto& c : changes) {
        uint32_t before = label->Revision();
        c.set();
        EXPECT_EQ(label->Revision(), before + 1) << c.what;
        c.set();
        EXPECT_EQ(label->Revision(), before + 1) << c.what << " set again to the same";
    }
    Idle();
    uint32_t revision = label->Revision();
    // Copied out by value, because the next Draw clears and refills the list that the returned
    // reference points into.
    const DrawText first = Draw().texts.at(0);
    EXPECT_EQ(first.key, label->Key());
    EXPECT_EQ(first.revision, revision);
    EXPECT_EQ(Draw().texts.at(0).revision, revision) << "drawing again changes nothing";

    box->GetTransform().SetLocalScale({1.5f, 1.5f, 1}); // a popping popup renders its text bigger
    // The bump happens while the list is built, at the first draw with the new scale. The second
    // draw finds the scale unchanged and leaves the revision alone.
    EXPECT_EQ(Draw().texts.at(0).revision, revision + 1);
    EXPECT_EQ(Draw().texts.at(0).revision, revision + 1);

    Label* other = MakeBox(canvas, {0, 0, 10, 10})->AddComponent<Label>();
    EXPECT_NE(other->Key(), label->Key());

    label->SetFontSize(-3);
    // The refused size leaves the 48 that the table above set.
    EXPECT_EQ(label->FontSize(), 48);
    EXPECT_TRUE(Log::CapturedContains("font size"));
}

TEST_F(LabelTest, RichLabelCarriesItsRightToLeftOptionsToTheBackend) {
    SceneObject* canvas = MakeCanvas();
    RichLabel* label = MakeBox(canvas, {0, 0, 300, 60})->AddComponent<RichLabel>();
    label->SetText("<b>\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7</b> 12");
    uint32_t before = label->Revision();
    label->SetRightToLeft(true);
    label->SetKeepDigits(true);
    label->SetFarsi(true); // kept, shapes the same
    // Three setters but only two steps: the Farsi flag does not alter what is drawn, so it must
    // not force the text to be rendered again.
    EXPECT_EQ(label->Revision(), before + 2);
    // An explicit reshape raises the revision even though no property has changed.
    label->Reshape();
    EXPECT_EQ(label->Revision(), before + 3);
    Idle();
    const DrawText t = Draw().texts.at(0);
    EXPECT_TRUE(t.richText);
    EXPECT_TRUE(t.rightToLeft);
    EXPECT_TRUE(t.keepDigitsAsWritten);
    EXPECT_EQ(t.revision, label->Revision());
}

} // namespace
