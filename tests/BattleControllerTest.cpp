/*
 * Checks the rules of a battle by loading the whole Gameplay scene and stepping it. Each test
 * builds a Battle, which puts world, level and difficulty into statics, loads the scene, steps
 * once and picks up the two controllers. The test then sets hearts or status, moves colliders or
 * queues taps, and reads the outcome from controller fields, texts, popups, the log and recorded
 * audio events. Controllers and engine are shared by the process, so tests with several cases
 * build and destroy one Battle per case.
 */
#include <string>

#include "TestWorld.h"
#include "audio/TheAudio.h"
#include "battle/Main_Gameplay.h"
#include "battle/TheGameConfig.h"
#include "battle/TheGameStatus.h"
#include "battle/TheHomeOfLevel.h"
#include "battle/TheIndexLevelManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider.h"
#include "platform/render/SpriteDrawer.h"
#include "scenes/GameplayScene.h"

using namespace platform;

namespace {

// The battle scene as the player gets it, with a sound player so the lose sound can be counted.
class Battle {
public:
    // World and level count from 0, while template paths count from 1: (1, 2) asks for
    // World_2/Level_3. The default level 1 also avoids the tutorial popup, which opens at 0/0.
    explicit Battle(int world = 0, int level = 1, int difficulty = 0) {
        Log::SetStderr(false);
        Log::StartCapture();
        // These statics must be set before the scene loads, since the battle takes its choice from
        // them.
        TheIndexLevelManager::INDEX_WORKD = world;
        TheIndexLevelManager::INDEX_LEVEL = level;
        TheGameConfig::GAME_DIFFICULT = difficulty;
        RegisterGameplayScene();
        Engine::Get().LoadSceneNow("Gameplay");
        SceneObject* sound = Engine::Get().CreateObject("Sound");
        sound->SetTag("isSound");
        sound->AddComponent<AudioSource>();
        sound->AddComponent<TheAudio>()->m_auLOSE = AudioClip::Load("Sounds/Lose");
        w.Step();
        // Read only after the step, when the first run has happened.
        gameplay = Main_Gameplay::Instance;
        status = TheGameStatus::Instance;
    }
    ~Battle() {
        Log::StopCapture();
        Log::SetStderr(true);
    }

    // A tap at a map point: the canvas pixel (960 + 100x, 540 - 100y).
    void TapMap(float x, float y) {
        // The canvas y axis points down, hence the minus: map point (2.2, 1.1) becomes pixel
        // (1180, 430).
        w.Backend().QueueTap(960 + 100 * x, 540 - 100 * y);
        w.Step(2);
    }
    // Something on the map with a collider, drawn above the background.
    SceneObject* Thing(const char* tag, Vec2 at) {
        SceneObject* o = Engine::Get().CreateObject(tag);
        o->SetTag(tag);
        o->GetTransform().SetPosition(Vec3(at));
        o->AddComponent<SpriteDrawer>()->SetSortingOrder(10);
        o->AddComponent<BoxCollider>()->SetSize({1, 1});
        return o;
    }
    // False for a missing or destroyed object as well as for a hidden one.
    bool Shown(const Ref<SceneObject>& o) const { return o && o->ActiveSelf(); }
    void OpenMenus() {
        gameplay->m_objGroupPlayer->SetActive(true);
        gameplay->m_objPopupProperties->SetActive(true);
    }
    // Counts over the whole life of the Battle, as it does not clear the event list. It matches on
    // the file name, so the lose clip's file must contain "Lose".
    int LoseSounds() const {
        int n = 0;
        for (const AudioEvent& e : w.Backend().AudioEvents())
            if (e.kind == AudioEvent::Kind::OneShot && e.file.find("Lose") != std::string::npos) ++n;
        return n;
    }

    // Mutable because the const LoseSounds goes through Backend().
    mutable TestWorld w;
    Main_Gameplay* gameplay = nullptr;
    TheGameStatus* status = nullptr;
};

} // namespace

TEST(BattleController, StartsTheBattleFromTheSceneValues) {
    Battle b;
    ASSERT_NE(b.gameplay, nullptr);
    EXPECT_EQ(b.gameplay->m_iCurrentHeart, 30);
    EXPECT_EQ(b.gameplay->m_txtCurrentHeart->Text(), "30");
    EXPECT_EQ(b.gameplay->m_txtCurrentCoin->Text(), "60");
    EXPECT_EQ(b.gameplay->m_iCurrentWave, -1);
    // Before the first wave the board already announces wave 1.
    const std::string board = b.gameplay->m_txtWaveBattle->Text();
    // Only the last two characters are compared, so the words before the number may change freely.
    EXPECT_EQ(board.substr(board.size() - 2), " 1");
    EXPECT_EQ(GameTime::TargetFrameRate(), 60);
    EXPECT_TRUE(GameTime::KeepScreenOn());

    // 60 - 75 gives -15, and the text follows the field.
    b.gameplay->AddCoinAndShowOutText(-75); // no floor: callers check the balance
    EXPECT_EQ(b.gameplay->m_iCurrentCoin, -15);
    EXPECT_EQ(b.gameplay->m_txtCurrentCoin->Text(), "-15");
}

TEST(BattleController, MakesTheChosenLevelOrSaysWhichOneIsMissing) {
    // Registers the path that indices (1, 2) lead to; the second Battle asks for index 3, which is
    // Level_4 and has no template.
    Templates::Register({"Data/Levels/World_2/Level_3", "Level_2_3", "Untagged",
                         [](SceneObject* parent) { return Engine::Get().CreateObject("Level_2_3", parent); }});
    {
        Battle b(1, 2);
        EXPECT_NE(Engine::Get().Find("Level_2_3"), nullptr);
    }
    {
        Battle b(1, 3);
        EXPECT_TRUE(Log::CapturedContains("Data/Levels/World_2/Level_4"));
    }
}

// A level that is not there opens no battle: one line names it, and the player is back on the
// level selection instead of before an empty field.
TEST(BattleController, AMissingLevelGoesBackToTheLevelSelection) {
    Engine::Get().RegisterScene("LevelSelection", [] { Engine::Get().CreateObject("Level buttons"); });
    // Unregisters the scene on any way out of the test. It is declared before the Battle, so it
    // runs after the Battle is gone.
    struct Forget {
        ~Forget() { Engine::Get().UnregisterScene("LevelSelection"); }
    } forget;
    Battle b(1, 3);
    b.w.Step(2);
    EXPECT_EQ(Engine::Get().ActiveSceneName(), "LevelSelection");
    EXPECT_NE(Engine::Get().Find("Level buttons"), nullptr);
    EXPECT_EQ(Engine::Get().Find("Level_2_4"), nullptr);
    int lines = 0;
    // Adds 1 for each log line naming the level, so a repeated report would fail the test too.
    for (const std::string& line : Log::Captured()) lines += line.find("Data/Levels/World_2/Level_4") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST(BattleController, DifficultyFactorFollowsTheChoice) {
    const struct {
        int difficulty;
        float factor;
    } cases[] = {{0, 0.4f}, {1, 0.8f}, {2, 1.5f}, {3, 0.0f}, {-1, 0.0f}};
    // Choices outside 0 to 2 get a factor of 0 rather than the nearest valid one.
    for (const auto& c : cases) {
        Battle b(0, 1, c.difficulty);
        EXPECT_FLOAT_EQ(b.gameplay->m_iDifficult, c.factor) << "difficulty " << c.difficulty;
    }
}

TEST(BattleController, TutorialOpensOnlyOnTheFirstLevelOfTheFirstWorld) {
    const struct {
        int world, level;
        bool shown;
    } cases[] = {{0, 0, true}, {0, 1, false}, {1, 0, false}};
    for (const auto& c : cases) {
        Battle b(c.world, c.level);
        EXPECT_EQ(b.Shown(b.gameplay->m_objPopupTutorial), c.shown) << c.world << "/" << c.level;
    }
}

TEST(BattleController, StarsByHeartsLeft) {
    Battle b;
    const struct {
        int hearts, stars;
    } cases[] = {{1, 1}, {8, 1}, {9, 2}, {25, 2}, {26, 3}, {30, 3}, {80, 3}};
    // The cases sit on both sides of each limit: 8 and 9 for the second star, 25 and 26 for the
    // third. Hearts above the starting 30 still give three.
    for (const auto& c : cases) {
        b.gameplay->m_iCurrentHeart = c.hearts;
        EXPECT_EQ(b.gameplay->GetStar(), c.stars) << c.hearts << " hearts";
    }
}

TEST(BattleController, AirplanePastTheHomeEmptiesTheHeartsAndLosesTheBattle) {
    Battle b;
    b.status->m_eGamestatus = Playing;
    SceneObject* home = Engine::Get().CreateObject("Home");
    auto* theHome = home->AddComponent<TheHomeOfLevel>();
    // One heart against a charge of 5 must end at 0, not -4. The miss counter rises by one for the
    // airplane, not by the hearts it costs.
    b.gameplay->m_iCurrentHeart = 1;

    theHome->AirplanePassed(5);

    EXPECT_EQ(b.gameplay->m_iCurrentHeart, 0);
    EXPECT_EQ(b.gameplay->m_txtCurrentHeart->Text(), "0");
    EXPECT_EQ(b.gameplay->m_iMiss, 1);
    // No step lies between the call and these checks, so the loss has to be declared within
    // AirplanePassed itself.
    EXPECT_EQ(b.status->m_eGamestatus, Losing);
    EXPECT_TRUE(b.Shown(b.status->m_objLose));
    EXPECT_EQ(b.LoseSounds(), 1);
}

TEST(BattleController, OnlyAirplanesAreChargedWhenLeavingTheHomeArea) {
    Battle b;
    SceneObject* home = Engine::Get().CreateObject("Home");
    home->AddComponent<CircleCollider>()->SetTrigger(true);
    home->AddComponent<TheHomeOfLevel>();
    const struct {
        const char* tag;
        int misses;
    } cases[] = {{"isEnemy", 0}, {"isEnemy_Airplane", 1}};
    for (const auto& c : cases) {
        b.gameplay->m_iMiss = 0;
        SceneObject* unit = Engine::Get().CreateObject("unit");
        unit->SetTag(c.tag);
        unit->AddComponent<CircleCollider>()->SetRadius(0.1f);
        // The first step lets the unit be seen inside the home trigger; moving it to x = 3 and
        // stepping again then counts as leaving.
        b.w.Step();
        unit->GetTransform().SetPosition({3, 0, 0});
        b.w.Step();
        EXPECT_EQ(b.gameplay->m_iMiss, c.misses) << c.tag;
        unit->SetActive(false);
    }
}

TEST(BattleController, LossIsDeclaredOnceAndNeverOverAWin) {
    Battle b;
    b.status->m_eGamestatus = Winning;
    // Hearts stay at 0 for the rest of the test, so the status alone decides whether a loss is
    // declared.
    b.gameplay->m_iCurrentHeart = 0;
    b.w.Step(3);
    EXPECT_EQ(b.status->m_eGamestatus, Winning);
    EXPECT_FALSE(b.Shown(b.status->m_objLose));

    b.status->m_eGamestatus = Playing;
    // Declaring the loss moves the status away from Playing, and the four further frames must not
    // repeat the sound.
    b.w.Step(5);
    EXPECT_EQ(b.status->m_eGamestatus, Losing);
    EXPECT_TRUE(b.Shown(b.status->m_objLose));
    EXPECT_EQ(b.LoseSounds(), 1); // not once per frame
}

TEST(BattleController, TapsOutsideTheMapCloseMenusOnlyOnTheBackground) {
    // Each pair of taps brackets a limit of the map: between x = -6.8 and -6.0 at the side, and
    // between y = -3.2 and -2.8 at the bottom. The last row repeats the first tap with no object
    // there and does close the menus.
    const struct {
        const char* tag; // what lies under the tap
        Vec2 at;
        bool closes;
    } cases[] = {
        {"Untagged", {-6.8f, 0}, false},  // over the HUD strip
        {"Untagged", {-6.0f, 0}, true},   // on the open map
        {"Untagged", {0, -3.2f}, false},  // over the skill bar
        {"Untagged", {0, -2.8f}, true},
        {nullptr, {-6.8f, 0}, true},      // open ground: the background collider
    };
    for (const auto& c : cases) {
        Battle b;
        SceneObject* rock = c.tag ? b.Thing(c.tag, c.at) : nullptr;
        b.OpenMenus();
        b.TapMap(c.at.x, c.at.y);
        EXPECT_EQ(b.Shown(b.gameplay->m_objGroupPlayer), !c.closes) << c.at.x << "," << c.at.y;
        EXPECT_EQ(b.Shown(b.gameplay->m_objPopupProperties), !c.closes) << c.at.x << "," << c.at.y;
        if (rock) rock->SetActive(false);
    }
}

TEST(BattleController, TapOnABuildSpotOpensTheTowerMenuThere) {
    Battle b;
    SceneObject* spot = b.Thing("isSoliderPos", {2, 1});
    b.gameplay->m_objPopupProperties->SetActive(true);
    // Tapped off centre on purpose: the circle must land on the spot's own position (2, 1), not on
    // the tap.
    b.TapMap(2.2f, 1.1f);
    EXPECT_TRUE(b.Shown(b.gameplay->m_objGroupPlayer));
    EXPECT_FALSE(b.Shown(b.gameplay->m_objPopupProperties));
    EXPECT_TRUE(b.Shown(b.gameplay->m_objCircle));
    EXPECT_EQ(b.gameplay->m_objCircle->GetTransform().Position(), Vec3(2, 1, 0));
    EXPECT_EQ(b.gameplay->m_objPlaceToBuildPlayer.Get(), spot);
    EXPECT_TRUE(b.gameplay->m_bShowHanger);
}

TEST(BattleController, TapsAreIgnoredWhileAPopupIsOpen) {
    Battle b;
    b.Thing("isSoliderPos", {2, 1});
    b.Thing("isPlayer", {-2, 1});
    // The flag is static, so it blocks taps without any popup being open in the scene.
    Main_Gameplay::m_bShowPopUp = true;
    b.TapMap(2, 1);
    b.TapMap(-2, 1);
    EXPECT_FALSE(b.Shown(b.gameplay->m_objGroupPlayer));
    EXPECT_FALSE(b.Shown(b.gameplay->m_objPopupProperties));
    EXPECT_FALSE(b.gameplay->m_bShowHanger);

    // The same tap now works, which shows that the flag, not a missed collider, kept the menus
    // shut before.
    Main_Gameplay::m_bShowPopUp = false;
    b.TapMap(-2, 1);
    EXPECT_TRUE(b.Shown(b.gameplay->m_objPopupProperties));
}
