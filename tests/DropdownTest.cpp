/*
 * Drives a three-option dropdown with taps and direct calls on a test canvas. Taps are given in
 * canvas units and turned into screen positions by Px, while row positions are read from the open
 * list itself. A listener records each announced value in heard_, so the tests can tell a real
 * change from a repeated or silent one. Buttons placed under or beside the list show whether a tap
 * leaks through it.
 */
#include <vector>

#include "CanvasTestScene.h"
#include "platform/ui/Dropdown.h"

using namespace platform;

namespace {

class DropdownTest : public CanvasTestScene {
protected:
    // A 400 x 80 dropdown whose top edge is at canvas y 1000, with a caption.
    Dropdown* MakeDropdown(SceneObject* canvas) {
        // The rectangle is left, bottom, width, height: 920 + 80 gives the top edge at 1000, and
        // the centre is (300, 960), where the tests tap to open it.
        Image* box = MakeImage(canvas, {100, 920, 400, 80}, Color::White(), "Speed");
        auto* dropdown = box->GameObject().AddComponent<Dropdown>();
        SceneObject* caption = Engine::Get().CreateObject("Caption", &box->GameObject());
        RectTransform::Of(*caption).SetStretch();
        caption->AddComponent<Label>();
        dropdown->SetOptions({"Slow", "Normal", "Fast"});
        // Added after the options are set, so heard_ holds only what the test itself causes.
        dropdown->AddListener([this](int v) { heard_.push_back(v); });
        return dropdown;
    }
    // The row must exist, so call this only while the list is open and with an index below the
    // option count.
    static Vec2 RowCenter(const Dropdown& d, int row) {
        return RectTransform::Of(*d.Row(row)).ScreenCenter();
    }
    std::vector<int> heard_;
};

TEST_F(DropdownTest, ATapOpensTheListAndATapOnARowPicksItOnce) {
    SceneObject* canvas = MakeCanvas();
    Dropdown* dropdown = MakeDropdown(canvas);
    int under = 0;
    // It covers y 0 to 900 and so lies beneath the third row, which is centred at 720. That tap
    // would raise the counter if rows did not come first.
    MakeButton(canvas, {0, 0, 1920, 900}, &under, "Made later, drawn over the dropdown's area");
    EXPECT_EQ(dropdown->Caption()->Text(), "Slow");

    Tap(Px({300, 960}));
    ASSERT_TRUE(dropdown->IsOpen());
    ASSERT_NE(dropdown->Row(2), nullptr);
    EXPECT_EQ(dropdown->Row(3), nullptr);
    Vec2 fast = RowCenter(*dropdown, 2);
    EXPECT_NEAR(fast.x, 300, 1e-3f);
    // Rows are 80 high and start at the bottom edge, so the centre of row 2 is two and a half rows
    // down: 920 - 200 = 720.
    EXPECT_NEAR(fast.y, Px({0, 920 - 80 * 2.5f}).y, 1e-3f) << "rows hang under the dropdown";

    Tap(fast);
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(heard_, (std::vector<int>{2}));
    EXPECT_EQ(dropdown->Caption()->Text(), "Fast");
    EXPECT_FALSE(dropdown->IsOpen());
    EXPECT_EQ(under, 0) << "the rows lie over the rest of the canvas";
    // The rows are looked for only after another frame, which gives their removal time to happen.
    Idle();
    EXPECT_EQ(Engine::Get().Find("Fast"), nullptr) << "row objects are gone";

    Tap(Px({300, 960}));
    Tap(RowCenter(*dropdown, 2)); // the same value again: no news
    EXPECT_EQ(heard_, (std::vector<int>{2}));
}

TEST_F(DropdownTest, ATapOutsideClosesTheListAndTouchesNothingElse) {
    SceneObject* canvas = MakeCanvas();
    Dropdown* dropdown = MakeDropdown(canvas);
    int other = 0;
    MakeButton(canvas, {1500, 100, 200, 200}, &other, "Other");
    Tap(Px({300, 960}));
    ASSERT_TRUE(dropdown->IsOpen());

    // Press and release are sent apart to show that the press alone closes the list and is
    // swallowed, and that the release does not click the button beneath it.
    Press(Px({1600, 200}));
    EXPECT_FALSE(Input::PointerDown());
    Release(Px({1600, 200}));
    EXPECT_FALSE(dropdown->IsOpen());
    EXPECT_EQ(other, 0);
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_TRUE(heard_.empty());

    Tap(Px({1600, 200}));
    EXPECT_EQ(other, 1) << "closed for good";
}

TEST_F(DropdownTest, SetValueClampsAndNotifiesOnlyRealChanges) {
    SceneObject* canvas = MakeCanvas();
    Dropdown* dropdown = MakeDropdown(canvas);
    dropdown->SetValue(1);
    dropdown->SetValue(1);
    dropdown->SetValueWithoutNotify(2);
    EXPECT_EQ(dropdown->Caption()->Text(), "Fast");
    dropdown->SetValue(7); // clamped to 2: no change
    // Clamped to 0, which differs from 2 and so is announced. With the silent jump to 2 and the
    // repeats left out, heard_ is 1 then 0.
    dropdown->SetValue(-1);
    EXPECT_EQ(heard_, (std::vector<int>{1, 0}));
    EXPECT_TRUE(Log::CapturedContains("value 7 is not one of its 3 options"));

    dropdown->SetOptions({"Only"});
    EXPECT_EQ(dropdown->Value(), 0);
    dropdown->SetOptions({});
    EXPECT_EQ(dropdown->Caption()->Text(), "");
    Tap(Px({300, 960}));
    EXPECT_FALSE(dropdown->IsOpen()) << "nothing to choose from";
}

} // namespace
