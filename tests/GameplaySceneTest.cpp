/*
 * Loads the battle scene and checks what it hands to the battle: starting values, hidden panels,
 * the ground under the map, the places of the buttons, and how taps and the back key travel
 * through them. Each test builds a Scene for one level index, which steps once and then keeps the
 * gameplay and status objects. Input is queued on the backend and takes effect only when the world
 * steps, so a tap lands on whatever lies on top at that point, as it would for a player.
 */
#include <algorithm>
#include <array>
#include <string>

#include "TestWorld.h"
#include "battle/Main_Gameplay.h"
#include "battle/TheGameStatus.h"
#include "battle/TheIndexLevelManager.h"
#include "platform/backend/Backend.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/PictureId.h"
#include "platform/render/SpriteDrawer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenes/GameplayScene.h"

using namespace platform;

namespace {

// Owns the world for one test and silences the log while it lives, keeping the lines for the tests
// to search.
class Scene {
public:
    // The default is 1 because index 0 opens the tutorial. The index has to be set before the
    // load, and the two Instance pointers are read after the first step.
    explicit Scene(int level = 1) {
        Log::SetStderr(false);
        Log::StartCapture();
        TheIndexLevelManager::INDEX_LEVEL = level;
        RegisterGameplayScene();
        Engine::Get().LoadSceneNow("Gameplay");
        w.Step();
        gameplay = Main_Gameplay::Instance;
        status = TheGameStatus::Instance;
    }
    // Gives the global log its normal output back for the tests that follow.
    ~Scene() {
        Log::StopCapture();
        Log::SetStderr(true);
    }

    // A tap on the centre of a canvas object, as a finger would make it.
    void Tap(SceneObject& o) {
        // The position is worked out at the moment of the tap, so the helper needs no fixed
        // coordinates and follows the layout if it changes.
        Vec2 c = RectTransform::Of(o).ScreenCenter();
        w.Backend().QueueTap(c.x, c.y);
        // The tap is only queued until the world steps; callers check its result straight after
        // this returns.
        w.Step(2);
    }
    // An empty reference reads as hidden, so a test that expects false has to assert the reference
    // first.
    static bool Shown(const Ref<SceneObject>& o) { return o && o->ActiveSelf(); }

    TestWorld w;
    Main_Gameplay* gameplay = nullptr;
    TheGameStatus* status = nullptr;
};

// Screen box of a canvas object: min and max corner in canvas pixels (y down).
std::array<Vec2, 2> Box(SceneObject& o) {
    // Taking the smallest and largest x and y makes the result independent of the order in which
    // the corners come.
    std::array<Vec2, 4> c;
    EXPECT_TRUE(RectTransform::Of(o).ScreenCorners(c)) << o.Name();
    // Starts from a real corner, not from zero: with x from 40 to 160, a start at 0 would give a
    // width of 160 instead of 120.
    Vec2 lo = c[0], hi = c[0];
    for (Vec2 p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo, hi};
}

} // namespace

// Checks the scene's wiring before any input: a reference left empty here would otherwise surface
// only when the battle first reaches for it.
TEST(GameplayScene, GivesTheBattleEverythingItNeeds) {
    Scene s;
    ASSERT_NE(s.gameplay, nullptr);
    ASSERT_NE(s.status, nullptr);
    // The scene's own amount, without any coins added for the waves of a level.
    EXPECT_EQ(s.gameplay->m_iCurrentCoin, 60);
    EXPECT_EQ(s.gameplay->m_iBallandFactor, 1.0f);
    EXPECT_EQ(s.gameplay->m_iCurrentWave, -1);
    EXPECT_EQ(s.status->m_eGamestatus, WaittingUser);
    EXPECT_NE(s.gameplay->m_pSpriterPointToBuildPlayer, kNoPicture);

    Camera* cam = Camera::Main();
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->GameObject().CompareTag("MainCamera"));
    // Half the height of the view in map units, so the map shows 10.8 units from top to bottom.
    EXPECT_FLOAT_EQ(cam->OrthographicSize(), 5.4f);

    // Hidden until the battle asks for them.
    for (const Ref<SceneObject>* o :
         {&s.status->m_objWin, &s.status->m_objLose, &s.status->m_objPause, &s.status->m_objShop,
          &s.status->m_objIAP, &s.status->m_objTextPause, &s.gameplay->m_objBoardWave, &s.gameplay->m_objGroupPlayer,
          &s.gameplay->m_objPopupProperties, &s.gameplay->m_objCircle, &s.gameplay->m_objPopupTutorial}) {
        // Without this an empty reference would pass the next check as a hidden object.
        ASSERT_TRUE(*o);
        EXPECT_FALSE(Scene::Shown(*o)) << (*o)->Name();
    }
    ASSERT_NE(s.gameplay->m_objPopupProperties->FindChild("Button_LevelUp"), nullptr);
    ASSERT_NE(s.gameplay->m_objPopupProperties->FindChild("Button_Sell"), nullptr);
    SceneObject* land = Engine::Get().Find("Land");
    ASSERT_NE(land, nullptr);
    EXPECT_NE(land->GetComponent<Image>(), nullptr);
    EXPECT_NE(Engine::Get().Find("Sky"), nullptr);

    // No scene value was left out.
    for (const std::string& line : Log::Captured()) EXPECT_EQ(line.find("the scene gives no"), std::string::npos) << line;
}

TEST(GameplayScene, OpenGroundCoversTheWholeMapUnderEverythingElse) {
    Scene s;
    // Four points just inside the corners and one in the middle. The view reaches 5.4 up and down,
    // and at 1920 by 1080 that makes 9.6 to each side, so 9.5 and 5.3 lie 0.1 from the edges.
    for (Vec2 p : {Vec2{-9.5f, 5.3f}, Vec2{9.5f, 5.3f}, Vec2{-9.5f, -5.3f}, Vec2{9.5f, -5.3f}, Vec2{0, 0}}) {
        HitResult hit = PhysicsSystem::Get().HitTest(p);
        ASSERT_TRUE(hit) << p.x << "," << p.y;
        EXPECT_TRUE(hit.object->CompareTag("isBackground"));
    }
    // The spot and the ground overlap at the origin, so the hit test has to choose. The ground
    // must lose, or a tap on a spot would count as a tap on open land.
    SceneObject* spot = Engine::Get().CreateObject("spot");
    spot->SetTag("isSoliderPos");
    spot->AddComponent<SpriteDrawer>();
    spot->AddComponent<BoxCollider>();
    EXPECT_EQ(PhysicsSystem::Get().HitTest({0, 0}).object, spot);
}

// Sizes are in canvas pixels on a 1920 by 1080 screen. A button at least 120 wide that ends by x =
// 290 has to begin at 170 or further left.
TEST(GameplayScene, BattleButtonsAreBigAndInsideTheHud) {
    Scene s;
    for (const Ref<Button>* b : {&s.status->m_buStartGame, &s.status->m_buFastSpeed, &s.status->m_buPause}) {
        auto [lo, hi] = Box((*b)->GameObject());
        EXPECT_GE(hi.x - lo.x, 120.0f) << (*b)->GameObject().Name();
        EXPECT_GE(hi.y - lo.y, 120.0f) << (*b)->GameObject().Name();
        EXPECT_GE(lo.x, 0.0f);
        EXPECT_GE(lo.y, 0.0f);
        EXPECT_LE(hi.x, 1920.0f);
        EXPECT_LE(hi.y, 1080.0f);
    }
    // Start and speed live in the left strip, where map taps never close anything.
    for (const Ref<Button>* b : {&s.status->m_buStartGame, &s.status->m_buFastSpeed})
        EXPECT_LE(Box((*b)->GameObject())[1].x, 290.0f);
}

TEST(GameplayScene, ButtonTapsWorkTheBattleAndNeverReachTheMap) {
    Scene s;
    s.gameplay->m_objGroupPlayer->SetActive(true);
    s.Tap(s.status->m_buStartGame->GameObject());
    EXPECT_EQ(s.status->m_eGamestatus, Playing);
    // The speed button answers only while Playing, so the start tap has to come first.
    s.Tap(s.status->m_buFastSpeed->GameObject());
    EXPECT_EQ(GameTime::TimeScale(), 2.0f);
    // Had the taps reached the map, the background under them would have closed the menu.
    EXPECT_TRUE(Scene::Shown(s.gameplay->m_objGroupPlayer));

    s.Tap(s.status->m_buPause->GameObject());
    EXPECT_EQ(s.status->m_eGamestatus, Pausing);
    // The pause panel covers the battle's buttons, so the way back is the panel's own button,
    // found by its path below the panel.
    s.Tap(*s.status->m_objPause->FindChild("Frame/Button_Resume"));
    EXPECT_EQ(s.status->m_eGamestatus, Playing);
    EXPECT_FALSE(Scene::Shown(s.status->m_objPause));
}

// Neither panel here comes with a paused battle, so its button must close it without relying on a
// state to resume from.
TEST(GameplayScene, PanelsOpenedOutsideAPauseCanBeClosed) {
    Scene s(0); // the first level opens the tutorial
    ASSERT_TRUE(Scene::Shown(s.gameplay->m_objPopupTutorial));
    s.Tap(*s.gameplay->m_objPopupTutorial->FindChild("Frame/Button_Skip"));
    EXPECT_FALSE(Scene::Shown(s.gameplay->m_objPopupTutorial));

    RawInput back;
    back.backKeyDown = true; // before the start: the pause panel opens, the battle is not paused
    s.w.Backend().QueueInput(back);
    s.w.Step();
    ASSERT_TRUE(Scene::Shown(s.status->m_objPause));
    s.Tap(*s.status->m_objPause->FindChild("Frame/Button_Resume"));
    EXPECT_FALSE(Scene::Shown(s.status->m_objPause));
    // Resume has only closed the panel: a battle that was never started must not begin to play
    // through it.
    EXPECT_EQ(s.status->m_eGamestatus, WaittingUser);
}

// An open panel takes the key first; only when none is open does the key reach the pause. The
// presses close the tutorial, open the pause panel, close it, and after the start pause and
// resume.
TEST(GameplayScene, EscapeClosesThePanelOnTopBeforeItPauses) {
    Scene s(0); // the first level opens the tutorial
    ASSERT_TRUE(Scene::Shown(s.gameplay->m_objPopupTutorial));
    // Queues one frame with the key down and steps once, so a call is a single press.
    auto escape = [&s] {
        RawInput back;
        back.backKeyDown = true;
        s.w.Backend().QueueInput(back);
        s.w.Step();
    };
    escape();
    EXPECT_FALSE(Scene::Shown(s.gameplay->m_objPopupTutorial));
    EXPECT_FALSE(Scene::Shown(s.status->m_objPause)) << "one press, one panel";

    // Before the start the key shows the pause panel, and the next press takes it away again.
    escape();
    EXPECT_TRUE(Scene::Shown(s.status->m_objPause));
    escape();
    EXPECT_FALSE(Scene::Shown(s.status->m_objPause));
    EXPECT_EQ(s.status->m_eGamestatus, WaittingUser);

    // During play the key pauses, and the next press resumes.
    s.Tap(s.status->m_buStartGame->GameObject());
    ASSERT_EQ(s.status->m_eGamestatus, Playing);
    escape();
    // The same key that only showed the panel before the start now changes the state as well.
    EXPECT_EQ(s.status->m_eGamestatus, Pausing);
    escape();
    EXPECT_EQ(s.status->m_eGamestatus, Playing);
    EXPECT_FALSE(Scene::Shown(s.status->m_objPause));
    // The second press must truly resume: closing the panel alone would leave the clock at the
    // pause's 0.
    EXPECT_EQ(GameTime::TimeScale(), 1.0f);
}
