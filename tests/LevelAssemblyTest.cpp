// The level assembly on first run: coins, wave text, enemy templates in their fixed order, road
// groups per wave, map dressing, roads handed to the controller, and the build spots.
#include <string>
#include <vector>

#include "TestWorld.h"
#include "battle/Main_Gameplay.h"
#include "levels/LevelTemplateFile.h"
#include "levels/LevelTemplateLoader.h"
#include "levels/ThePlayerPos.h"
#include "levels/ThePrefabLevel.h"
#include "levels/isRoad.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/PictureId.h"
#include "platform/render/SpriteDrawer.h"
#include "platform/storage/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

using namespace platform;

namespace {

// The kinds stand in the reverse of the order the tests expect back. The roads attribute is 2
// although three roads follow: the air road comes on top.
const char* const kLevel = R"(<LevelTemplate name="Level_T">
  <Level roads="2" waves="4" background="1"/>
  <Enemy kind="Tank_2"/>
  <Enemy kind="Airplane_1"/>
  <Enemy kind="Soldier"/>
  <Path picture="Path/World_1/Level_1"/>
  <Home picture="Map/Home" x="-5.5" y="0.5"/>
  <Road name="Road_1"><Point x="10" y="2"/><Point x="2" y="2"/><Point x="-5.5" y="0.5"/></Road>
  <Road name="Road_2"><Point x="10" y="-1"/><Point x="-5.5" y="0.5"/></Road>
  <Road name="Road_Air"><Point x="10" y="4"/><Point x="-12" y="0"/></Road>
  <Spot x="1" y="3.5"/>
</LevelTemplate>)";

// Gives a level the surroundings its first run reaches for: a controller, coin and wave labels,
// the Land image and the Sky object. A level is built into them, one Step lets it run, and the
// tests then read what it left in the controller and the scene.
class LevelAssembly : public ::testing::Test {
protected:
    void SetUp() override {
        Templates::Clear();
        Resources::SetRoot(SIEGELINE_SOURCE_ASSET_DIR);
        Log::StartCapture();
        Log::SetStderr(false);
        // The enemy list of a level is filled from these templates. Car_3 is left out here, and a
        // later test relies on that gap.
        for (const char* kind : {"Soldier", "Airplane_1", "Tank_2"})
            Templates::Register({std::string("Prefabs/Em/") + kind, kind, "isEnemy",
                                 [kind](SceneObject* parent) { return Engine::Get().CreateObject(kind, parent); }});

        // The battle controller, switched off so that only the level under test runs.
        Engine& e = Engine::Get();
        e.BeginBuild();
        SceneObject* controller = e.CreateObject("Main_Gameplay");
        battle_ = controller->AddComponent<Main_Gameplay>();
        battle_->SetEnabled(false);
        battle_->m_iCurrentCoin = 60;
        battle_->m_pSpriterPointToBuildPlayer = PictureRegistry::Intern("Map/BuildSpot");
        SceneObject* canvas = e.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        battle_->m_txtCurrentCoin = e.CreateObject("Coins", canvas)->AddComponent<Label>();
        battle_->m_txtWave = e.CreateObject("Wave", canvas)->AddComponent<Label>();
        land_ = e.CreateObject("Land", canvas)->AddComponent<Image>();
        sky_ = e.CreateObject("Sky");
        e.EndBuild();
    }
    void TearDown() override {
        Log::SetStderr(true);
        Log::StopCapture();
        Templates::Clear();
    }

    // Parses, builds and steps once, so the first run of the level is over when this returns. A
    // bad text gives null after a failed expectation, because the fatal ASSERT macros cannot be
    // used in a function that returns a value.
    SceneObject* BuildLevel(const char* text = kLevel) {
        auto data = LevelTemplateFile::Parse(text, "fixture");
        EXPECT_TRUE(data);
        if (!data) return nullptr;
        Engine::Get().BeginBuild();
        SceneObject* root = LevelTemplateLoader::Build(*data, nullptr);
        Engine::Get().EndBuild();
        world_.Step();
        return root;
    }

    TestWorld world_;
    // These point at objects made through the Engine and are not owned here. A test that destroys
    // one must not use its pointer afterwards.
    Main_Gameplay* battle_ = nullptr;
    Image* land_ = nullptr;
    SceneObject* sky_ = nullptr;
};

TEST_F(LevelAssembly, RoadGroupsPerWave) {
    struct Case {
        int waves, roads;
        std::vector<int> groups;
    };
    // For one to four roads the number of groups starts at 1 and does not fall from wave to wave:
    // ten waves on four roads give two waves of one group, three of two, two of three and three of
    // four. With too few waves, steps are left out, as in 1, 3, 4.
    const Case cases[] = {
        {4, 2, {1, 1, 2, 2}},
        {3, 4, {1, 3, 4}},
        {1, 1, {1}},
        {1, 4, {1}},
        {10, 4, {1, 1, 2, 2, 2, 3, 3, 4, 4, 4}},
        {10, 3, {1, 1, 1, 2, 2, 2, 3, 3, 3, 3}},
        {5, 1, {1, 1, 1, 1, 1}},
        {3, 5, {1, 0, 0}}, // no such road count: the later waves have no groups
    };
    // One component serves all the rows, so each ConfigWave call must replace the arrays of the
    // row before, also when the new ones are shorter.
    SceneObject* o = Engine::Get().CreateObject("Level");
    auto* level = o->AddComponent<ThePrefabLevel>();
    for (const Case& c : cases) {
        level->m_iIIIINumOfWave = c.waves;
        level->m_iIIIINumOfRoad = c.roads;
        level->ConfigWave();
        EXPECT_EQ(level->m_arrNumOfRoadOnWave, c.groups) << c.waves << " waves on " << c.roads << " roads";
        // One flag per road, not per wave: four of them for ten waves on four roads.
        EXPECT_EQ(level->m_arrRoadFullCheck, std::vector<bool>(c.roads, false));
    }
    level->m_arrRoadFullCheck = {true, false, true};
    level->ResetArrBoolCheckFullRoad();
    EXPECT_EQ(level->m_arrRoadFullCheck, std::vector<bool>(3, false));
}

TEST_F(LevelAssembly, FirstRunGrantsCoinsAndDressesTheMap) {
    SceneObject* root = BuildLevel();
    auto* level = root->GetComponent<ThePrefabLevel>();

    EXPECT_EQ(battle_->m_thePrefabLevel, level);
    // The amount is not in the fixture text. The level adds its 80 to the 60 that SetUp gave the
    // controller, which makes 140.
    EXPECT_EQ(level->m_iCurrentCoin, 80);
    EXPECT_EQ(battle_->m_iCurrentCoin, 140);
    EXPECT_EQ(battle_->m_txtCurrentCoin->Text(), "140");
    EXPECT_EQ(battle_->m_txtWave->Text(), "1 / 4");
    EXPECT_EQ(level->m_arrNumOfRoadOnWave, (std::vector<int>{1, 1, 2, 2}));

    // The fixed kind order, not the file's: the first wave takes entry 0.
    std::vector<std::string> kinds;
    for (const Template* t : level->m_listEnemyOnThisLevel) kinds.push_back(t->name);
    EXPECT_EQ(kinds, (std::vector<std::string>{"Soldier", "Airplane_1", "Tank_2"}));

    auto* background = root->FindChild("Background")->GetComponent<SpriteDrawer>();
    EXPECT_EQ(level->m_spriteRenderer.Get(), background);
    EXPECT_EQ(background->Picture(), PictureRegistry::Intern("BG/1"));
    // Background at -2, path at -1: the path has to lie over the ground.
    EXPECT_EQ(background->SortingOrder(), -2);
    const Vec3 scale = background->GameObject().GetTransform().LocalScale();
    EXPECT_FLOAT_EQ(scale.x, 1.7f);
    EXPECT_FLOAT_EQ(scale.y, 1.43f);
    EXPECT_EQ(root->FindChild("Path")->GetComponent<SpriteDrawer>()->SortingOrder(), -1);
    EXPECT_EQ(land_->Sprite(), PictureRegistry::Intern("BG/Land_1"));
    EXPECT_FLOAT_EQ(root->FindChild("Home")->GetTransform().LocalScale().x, 1.0f);

    // Roads arrive in travel order; the air road has its own list.
    ASSERT_EQ(battle_->m_listRoad_1.size(), 3u);
    EXPECT_FLOAT_EQ(battle_->m_listRoad_1[1]->GetTransform().Position().x, 2.0f);
    EXPECT_EQ(battle_->m_listRoad_2.size(), 2u);
    EXPECT_EQ(battle_->m_listRoad_AirPlane.size(), 2u);
    EXPECT_TRUE(battle_->m_listRoad_3.empty() && battle_->m_listRoad_4.empty());

    // A tap on the spot finds the spot; a tap on open grass finds the background.
    HitResult onSpot = PhysicsSystem::Get().HitTest({1.3f, 3.2f});
    ASSERT_TRUE(onSpot);
    EXPECT_TRUE(onSpot.object->CompareTag("isSoliderPos"));
    HitResult onGrass = PhysicsSystem::Get().HitTest({-9.5f, -5.3f});
    ASSERT_TRUE(onGrass);
    EXPECT_TRUE(onGrass.object->CompareTag("isBackground"));
}

TEST_F(LevelAssembly, SkyHidesOnDrawsOfSixAndAbove) {
    // Find seeds whose first draw falls on either side of the threshold.
    int hidingSeed = -1, keepingSeed = -1;
    // Looks for a seed whose first draw is 6, the lowest that hides the sky, and one whose first
    // draw is 5, the highest that keeps it.
    for (int seed = 1; seed < 200 && (hidingSeed < 0 || keepingSeed < 0); ++seed) {
        Random::Seed(seed);
        // A draw other than 5 or 6 assigns seed to itself, which changes nothing.
        const int r = Random::Range(0, 10);
        (r == 6 ? hidingSeed : r == 5 ? keepingSeed : seed) = seed;
    }
    ASSERT_GT(hidingSeed, 0);
    ASSERT_GT(keepingSeed, 0);

    // Seeded right before the build, because the draw of the level has to be the first after the
    // seed. The keeping case comes first and so meets the sky still active from SetUp.
    Random::Seed(keepingSeed);
    SceneObject* first = BuildLevel();
    EXPECT_TRUE(sky_->ActiveSelf());
    // Takes the first level out before the second is built; the Step lets the removal take effect.
    Engine::Get().Destroy(first);
    world_.Step();

    Random::Seed(hidingSeed);
    BuildLevel();
    EXPECT_FALSE(sky_->ActiveSelf());
}

TEST_F(LevelAssembly, EnemyListSkipsWhatIsMissingOrNotFlagged) {
    SceneObject* o = Engine::Get().CreateObject("Level");
    auto* level = o->AddComponent<ThePrefabLevel>();
    level->Unit();
    EXPECT_TRUE(level->m_listEnemyOnThisLevel.empty());
    EXPECT_TRUE(Log::CapturedContains("no enemy kind"));

    Log::ClearCaptured();
    level->m_bSoldier = true;
    level->m_bCar_3 = true; // no template registered for it
    level->Unit();
    // Soldier alone: Car_3 is flagged but has no template and leaves no gap in the list, while
    // Airplane_1 and Tank_2 have templates but no flag.
    ASSERT_EQ(level->m_listEnemyOnThisLevel.size(), 1u);
    EXPECT_EQ(level->m_listEnemyOnThisLevel[0]->name, "Soldier");
    EXPECT_TRUE(Log::CapturedContains("enemy template Prefabs/Em/Car_3 is missing"));
}

TEST_F(LevelAssembly, MissingMapPartsAreLoggedNotFatal) {
    // The Land image has to be gone before the level arrives. From here on land_ points at a
    // destroyed object.
    Engine::Get().Destroy(&land_->GameObject());
    world_.Step();
    SceneObject* o = Engine::Get().CreateObject("Bare");
    auto* level = o->AddComponent<ThePrefabLevel>();
    level->m_bSoldier = true;
    world_.Step();
    // Missing parts must not stop the level from registering with the controller.
    EXPECT_EQ(battle_->m_thePrefabLevel, level);
    EXPECT_TRUE(Log::CapturedContains("no \"Background\" child"));
    EXPECT_TRUE(Log::CapturedContains("no \"Land\" image"));
}

TEST_F(LevelAssembly, RoadOfAnotherNameFeedsTheFirstRoad) {
    auto makeRoad = [](const char* name, std::vector<float> xs) {
        Engine& e = Engine::Get();
        e.BeginBuild();
        SceneObject* road = e.CreateObject(name);
        road->AddComponent<isRoad>();
        for (float x : xs) e.CreateObject("Point", road)->GetTransform().SetPosition({x, 0});
        e.EndBuild();
    };
    makeRoad("Road_1", {1, 2});
    // Road_5 has no list of its own, so its points are appended to those of the first road: 1 and
    // 2 from Road_1, then 3, 4 and 5.
    makeRoad("Road_5", {3, 4, 5});
    world_.Step();
    std::vector<float> xs;
    for (auto& p : battle_->m_listRoad_1) xs.push_back(p->GetTransform().Position().x);
    EXPECT_EQ(xs, (std::vector<float>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(battle_->m_listRoad_2.empty());
}

TEST_F(LevelAssembly, BuildSpotsBelowTheBottomStripVanish) {
    struct Case {
        float y;
        bool stays;
    };
    // The limit itself still counts as inside: -3.0 stays, -3.01 is hidden.
    const Case cases[] = {{-3.0f, true}, {-3.01f, false}, {2.0f, true}};
    for (const Case& c : cases) {
        // The spot stands alone, without a parent or a level; its own first run during the Step
        // decides whether it stays.
        SceneObject* spot = LevelTemplateLoader::BuildSpot(nullptr, {0, c.y});
        world_.Step();
        EXPECT_EQ(spot->ActiveSelf(), c.stays) << "y = " << c.y;
        // The rest of the first run happens on a hidden spot too.
        auto* box = spot->GetComponent<BoxCollider>();
        ASSERT_TRUE(box) << "y = " << c.y;
        EXPECT_FLOAT_EQ(box->Size().x, 2.0f);
        EXPECT_FLOAT_EQ(box->Size().y, 2.0f);
        EXPECT_EQ(spot->GetComponent<SpriteDrawer>()->Picture(), battle_->m_pSpriterPointToBuildPlayer);
    }
}

TEST_F(LevelAssembly, BuildSpotKeepsItsPictureWhenTheSceneGivesNone) {
    // Has to be cleared before the Step, when the spot turns to the controller for its picture.
    // With none to take, it keeps SPOT_PICTURE, and the log says so.
    battle_->m_pSpriterPointToBuildPlayer = kNoPicture;
    SceneObject* spot = LevelTemplateLoader::BuildSpot(nullptr, {0, 0});
    world_.Step();
    EXPECT_EQ(spot->GetComponent<SpriteDrawer>()->Picture(), PictureRegistry::Intern(LevelTemplateLoader::SPOT_PICTURE));
    EXPECT_TRUE(Log::CapturedContains("gives no build-spot picture"));
}

} // namespace
