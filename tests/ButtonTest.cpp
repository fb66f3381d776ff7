/*
 * Checks which button answers the pointer, and when a press is left to the map instead. The tests
 * build canvases and buttons in code, send presses and releases at canvas points turned into
 * screen points by Px, and then read click counters or lists filled by listeners. A click needs a
 * press and a release on the same button, while Input::PointerDown tells whether the press got
 * through to the map. Later tests change or destroy buttons between or during clicks.
 */
#include <vector>

#include "CanvasTestScene.h"

using namespace platform;

namespace {

class ButtonTest : public CanvasTestScene {};

TEST_F(ButtonTest, ATapGoesToTheTopmostButtonOnlyAndNeverReachesTheMap) {
    SceneObject* over = MakeCanvas(1, "Over");   // made first, sorted above
    SceneObject* under = MakeCanvas(0, "Under");
    int back = 0, front = 0, higher = 0, lower = 0;
    MakeButton(over, {100, 100, 200, 200}, &back, "Back");
    MakeButton(over, {150, 150, 200, 200}, &front, "Front"); // later sibling: on top
    MakeButton(over, {1000, 100, 200, 200}, &higher, "Higher canvas");
    MakeButton(under, {1000, 100, 200, 200}, &lower, "Lower canvas");

    // Back covers 100 to 300 and Front 150 to 350 on both axes, so the point lies in both and only
    // the order of drawing decides.
    Press(Px({200, 200})); // where Back and Front overlap
    EXPECT_FALSE(Input::PointerDown());
    Release(Px({200, 200}));
    Tap(Px({1100, 200}));
    EXPECT_EQ((std::vector<int>{back, front, higher, lower}), (std::vector<int>{0, 1, 1, 0}));

    Tap(Px({120, 120})); // only Back there
    EXPECT_EQ(back, 1);

    Press(Px({700, 700}));
    EXPECT_TRUE(Input::PointerDown()) << "a press on no widget is the map's";
    Release(Px({700, 700}));
    EXPECT_EQ(back + front + higher + lower, 3);
}

TEST_F(ButtonTest, PartsOfAButtonCountAsTheButton) {
    SceneObject* canvas = MakeCanvas();
    int clicks = 0;
    Button* button = MakeButton(canvas, {100, 100, 300, 100}, &clicks);
    // A caption (not a raycast target) and an icon (one) both lie over the button.
    MakeBox(&button->GameObject(), {0, 0, 300, 100}, "Caption")->AddComponent<Label>()->SetText("Play");
    MakeImage(&button->GameObject(), {250, 0, 50, 50}, Color::White(), "Icon");
    Tap(Px({150, 150}));
    // The icon starts 250 into a button that begins at 100, so it covers 350 to 400 across and 100
    // to 150 down. This tap lands on the icon, while the one before meets only the caption.
    Tap(Px({375, 125}));
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, PressAndReleaseMustBothBeOnTheSameButton) {
    SceneObject* canvas = MakeCanvas();
    int a = 0, b = 0;
    Button* buttonA = MakeButton(canvas, {0, 0, 100, 100}, &a, "A");
    MakeButton(canvas, {200, 0, 100, 100}, &b, "B");
    const Vec2 onA = Px({50, 50}), onB = Px({250, 50}), outside = Px({1000, 500});

    Press(onA);
    EXPECT_TRUE(buttonA->IsPressed());
    EXPECT_EQ(buttonA->TargetImage()->Tint(), buttonA->PressedTint());
    Release(onB);
    EXPECT_FALSE(buttonA->IsPressed());
    EXPECT_EQ(buttonA->TargetImage()->Tint(), buttonA->NormalTint());
    Press(onA);
    Release(outside);
    Press(outside);
    Release(onA);
    // The button goes inactive and comes back while it is held. That must drop the press, so the
    // release over it is no click, just as in the three mismatched pairs before.
    Press(onA);
    buttonA->GameObject().SetActive(false);
    buttonA->GameObject().SetActive(true);
    Release(onA);
    EXPECT_EQ(a + b, 0);

    Press(onA);
    Idle(); // held over several frames
    Release(onA);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
}

TEST_F(ButtonTest, ListenersCanBeRemovedOneByOneOrAllAtOnce) {
    SceneObject* canvas = MakeCanvas();
    Button* button = MakeButton(canvas, {0, 0, 100, 100}, nullptr);
    std::vector<int> heard;
    ListenerId first = button->AddListener([&] { heard.push_back(1); });
    button->AddListener([&] { heard.push_back(2); });
    Tap(Px({50, 50}));
    EXPECT_TRUE(button->RemoveListener(first));
    EXPECT_FALSE(button->RemoveListener(first));
    EXPECT_FALSE(button->RemoveListener(999));
    Tap(Px({50, 50}));
    button->RemoveAllListeners();
    Tap(Px({50, 50}));
    // The first tap is heard by both listeners in the order they were added, the second only by
    // the one left, the third by none.
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(button->ListenerCount(), 0);
}

TEST_F(ButtonTest, AListenerMayEndItsOwnButton) {
    SceneObject* canvas = MakeCanvas();
    int after = 0;
    Button* closing = MakeButton(canvas, {0, 0, 100, 100}, nullptr, "Close");
    // Destroy takes effect at the end of the frame, so the listener added after this one still
    // runs, and the pointer it captured is valid during the call.
    closing->AddListener([closing] { Engine::Get().Destroy(&closing->GameObject()); });
    closing->AddListener([&] { ++after; }); // the button lives until the frame ends
    Tap(Px({50, 50}));
    EXPECT_EQ(after, 1);
    EXPECT_EQ(Engine::Get().Find("Close"), nullptr);
    Tap(Px({50, 50}));
    EXPECT_EQ(after, 1);

    // Loading a scene at once deletes the button mid-call: the rest of its listeners are skipped.
    Engine::Get().RegisterScene("Menu", [] { MakeCanvas(0, "Menu canvas"); });
    int skipped = 0;
    Button* play = MakeButton(canvas, {0, 0, 100, 100}, nullptr, "Play");
    play->AddListener([] { Engine::Get().LoadSceneNow("Menu"); });
    play->AddListener([&] { ++skipped; });
    Tap(Px({50, 50}));
    EXPECT_EQ(skipped, 0);
    EXPECT_NE(Engine::Get().Find("Menu canvas"), nullptr);
    // By now play points to a deleted button and must not be used. A tap on its old place and some
    // idle frames show that the input handling no longer holds on to it.
    Tap(Px({50, 50}));
    Idle();
}

TEST_F(ButtonTest, ANonInteractableButtonDoesNothingButStillCoversTheMap) {
    SceneObject* canvas = MakeCanvas();
    int clicks = 0;
    Button* button = MakeButton(canvas, {0, 0, 100, 100}, &clicks);
    button->SetInteractable(false);
    EXPECT_EQ(button->TargetImage()->Tint(), button->DisabledTint());
    Press(Px({50, 50}));
    EXPECT_FALSE(Input::PointerDown());
    EXPECT_FALSE(button->IsPressed());
    Release(Px({50, 50}));
    // Called directly, without the pointer: the disabled state has to stop this way in too.
    button->Click();
    EXPECT_EQ(clicks, 0);

    button->SetInteractable(true);
    EXPECT_EQ(button->TargetImage()->Tint(), button->NormalTint());
    Tap(Px({50, 50}));
    EXPECT_EQ(clicks, 1);
}

} // namespace
