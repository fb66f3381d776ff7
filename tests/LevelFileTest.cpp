// The level template file: what the reader accepts, the tree a level file builds, the files it
// refuses (with a log line, never a crash), and the shipped levels.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "battle/Main_Gameplay.h"
#include "battle/TheHomeOfLevel.h"
#include "levels/LevelTemplateFile.h"
#include "levels/LevelTemplateLoader.h"
#include "levels/ThePlayerPos.h"
#include "levels/ThePrefabLevel.h"
#include "levels/isRoad.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider.h"
#include "platform/render/PictureId.h"
#include "platform/render/SpriteDrawer.h"
#include "platform/storage/Resources.h"

using namespace platform;

namespace {

// Two ground roads and an air road, kinds out of the level's fixed order, a comment in a road.
const char* const kFixture = R"(<?xml version="1.0"?>
<LevelTemplate name="Level_Test" x="0.5" y="-0.25" rotation="90">
  <Level roads="2" waves="6" background="3"/>
  <Enemy kind="Tank_2"/>
  <Enemy kind="Soldier"/>
  <Enemy kind="Airplane_1"/>
  <Path picture="Path/World_1/Level_1"/>
  <Home picture="Map/Home" x="-5.5" y="0.5" radius="0.8"/>
  <Road name="Road_2">
    <Point x="10" y="-1"/>
    <Point x="-5.5" y="0.5"/>
  </Road>
  <Road name="Road_1">
    <Point x="10" y="2"/>
    <!-- the bend -->
    <Point x="2" y="2"/>
    <Point x="-5.5" y="0.5"/>
  </Road>
  <Road name="Road_Air">
    <Point x="10" y="4"/>
    <Point x="-12" y="0"/>
  </Road>
  <Spot x="1" y="3"/>
  <Spot x="4" y="-2.5"/>
</LevelTemplate>
)";

// Takes direct children only, in sibling order, so comparing the result also pins the order in
// which the tree was put together. A road's waypoints sit one level deeper and do not appear.
std::vector<std::string> ChildNames(const SceneObject& o) {
    std::vector<std::string> names;
    for (Transform* c : o.GetTransform().Children()) names.push_back(c->GameObject().Name());
    return names;
}

// The template registry, the log capture and the resource root are static and outlive a single
// test, so this fixture resets them around each one.
class LevelFile : public ::testing::Test {
protected:
    // Clearing first keeps a template registered by an earlier test from answering a lookup here.
    // Stderr is silenced because most of these tests provoke refusals, which are read back from
    // the capture instead.
    void SetUp() override {
        Templates::Clear();
        Log::StartCapture();
        Log::SetStderr(false);
    }
    // Undoes SetUp and also puts the resource root back, since one test points it at a temporary
    // folder that it then deletes. Without this, later tests in the same binary would look for
    // assets in a folder that is gone.
    void TearDown() override {
        Log::SetStderr(true);
        Log::StopCapture();
        Templates::Clear();
        Resources::SetRoot(SIEGELINE_SOURCE_ASSET_DIR);
    }
    // As a member it is built before SetUp and destroyed after TearDown, so the templates are
    // cleared while the world still exists.
    TestWorld world_;
};

TEST_F(LevelFile, BuildsTheTreeALevelCarries) {
    auto data = LevelTemplateFile::Parse(kFixture, "fixture");
    ASSERT_TRUE(data);
    // The tree is assembled inside a BeginBuild and EndBuild pair and inspected only after the
    // pair is closed.
    Engine::Get().BeginBuild();
    SceneObject* root = LevelTemplateLoader::Build(*data, nullptr);
    Engine::Get().EndBuild();

    EXPECT_EQ(root->Name(), "Level_Test");
    EXPECT_FLOAT_EQ(root->GetTransform().LocalPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(root->GetTransform().LocalPosition().y, -0.25f);
    EXPECT_FLOAT_EQ(root->GetTransform().LocalRotation(), 90.0f);
    // Roads keep the order of the file, Road_2 before Road_1, and are not sorted. Both spots get
    // the same name, PlayerPos, so a name cannot tell them apart.
    EXPECT_EQ(ChildNames(*root), (std::vector<std::string>{"Background", "Path", "Home", "Road_2", "Road_1",
                                                           "Road_Air", "PlayerPos", "PlayerPos"}));

    auto* level = root->GetComponent<ThePrefabLevel>();
    ASSERT_TRUE(level);
    // The count covers ground roads only: the fixture holds three Road elements for roads="2", and
    // Road_Air is the one left out.
    EXPECT_EQ(level->m_iIIIINumOfRoad, 2);
    EXPECT_EQ(level->m_iIIIINumOfWave, 6);
    EXPECT_EQ(level->m_iBackgroundIndex, 3);
    // Each kind named in the file switches on its own flag, whatever its place in the list. The
    // next check samples kinds the file does not name, which must stay off.
    EXPECT_TRUE(level->m_bSoldier && level->m_bAirplane_1 && level->m_bTank_2);
    EXPECT_FALSE(level->m_bAirplane_2 || level->m_bCar_1 || level->m_bTank_1 || level->m_bTank_5);

    SceneObject* background = root->FindChild("Background");
    EXPECT_TRUE(background->CompareTag("isBackground"));
    EXPECT_TRUE(background->GetComponent<SpriteDrawer>());
    EXPECT_TRUE(background->GetComponent<BoxCollider>());
    EXPECT_TRUE(root->FindChild("Path")->GetComponent<SpriteDrawer>());

    SceneObject* home = root->FindChild("Home");
    EXPECT_TRUE(home->CompareTag("isHome"));
    EXPECT_TRUE(home->GetComponent<TheHomeOfLevel>());
    auto* area = home->GetComponent<CircleCollider>();
    // Stops the test on a missing collider, because the next two lines go through the pointer.
    ASSERT_TRUE(area);
    EXPECT_TRUE(area->IsTrigger());
    EXPECT_FLOAT_EQ(area->Radius(), 0.8f);

    SceneObject* road = root->FindChild("Road_1");
    EXPECT_TRUE(road->GetComponent<isRoad>());
    // Three Point elements give three children; the XML comment after the first one adds none. The
    // exact count also guards the GetChild calls in the loop below.
    ASSERT_EQ(road->GetTransform().ChildCount(), 3);
    // Waypoints keep the file's order, since an enemy's way depends on it: from x=10 over the bend
    // at x=2 to x=-5.5, where the fixture also places the home.
    const float xs[] = {10, 2, -5.5f};
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(road->GetTransform().GetChild(i)->LocalPosition().x, xs[i]) << "waypoint " << i;

    // Spots are recognised by tag while walking the children. The counter is needed because a tree
    // without a single tagged child would otherwise pass the loop with nothing checked.
    int spots = 0;
    for (Transform* c : root->GetTransform().Children()) {
        SceneObject& o = c->GameObject();
        if (!o.CompareTag("isSoliderPos")) continue;
        ++spots;
        EXPECT_TRUE(o.GetComponent<ThePlayerPos>());
        EXPECT_TRUE(o.GetComponent<SpriteDrawer>());
    }
    EXPECT_EQ(spots, 2);
}

// About the smallest level the reader takes: one ground road with two points and one enemy kind. A
// missing Path or Home is reported through its flag and missing spots through an empty list, so
// code using the data has to look at the flags first.
TEST_F(LevelFile, AFileWithoutOptionalPartsIsAccepted) {
    auto data = LevelTemplateFile::Parse(R"(<LevelTemplate name="L">
        <Level roads="1" waves="1" background="1"/><Enemy kind="Car_4"/>
        <Road name="Road_1"><Point x="1" y="1"/><Point x="2" y="2"/></Road></LevelTemplate>)",
                                         "minimal");
    ASSERT_TRUE(data);
    EXPECT_FALSE(data->hasPath);
    EXPECT_FALSE(data->hasHome);
    EXPECT_TRUE(data->spots.empty());
}

// One refused input. The first field only labels a failure, the text is the whole file, and the
// last field is a fragment that the captured log must contain, not the complete line.
struct Broken {
    const char* what;
    std::string text;
    const char* logged;
};

// Wraps the body in a named root, with a valid <Level> in front unless the caller passes another.
// Level(kSoldier + kRoad1) has the shape of the minimal accepted file, so each case built on it
// can break a single rule and be refused for that rule alone.
std::string Level(const std::string& body, const std::string& level = R"(<Level roads="1" waves="4" background="1"/>)") {
    return "<LevelTemplate name=\"L\">" + level + body + "</LevelTemplate>";
}
// The one ground road that the default roads="1" asks for, with two points, the fewest a road may
// have.
const std::string kRoad1 = R"(<Road name="Road_1"><Point x="9" y="1"/><Point x="-5" y="1"/></Road>)";
// A ground kind, so these levels need no Road_Air; the Airplane_2 case shows that an airplane kind
// does.
const std::string kSoldier = R"(<Enemy kind="Soldier"/>)";

TEST_F(LevelFile, RefusesBrokenFilesWithALogLine) {
    // Numbers fail in two different ways. The texts "one", "1u" and "nan" are refused as not being
    // numbers, and "1u" shows that a valid start is not enough. The values 5, 0 and 1e9 do parse
    // and are refused by a limit. Road names are checked against the count in both directions:
    // roads="2" with only Road_1 lacks a road, and Road_3 with roads="1" is one too many.
    const Broken cases[] = {
        {"not XML", "<LevelTemplate name=\"L\"><Level", "not a readable XML file"},
        {"empty", "", "not a readable XML file"},
        {"wrong root", "<Level roads=\"1\"/>", "root element is not <LevelTemplate>"},
        {"nameless root", "<LevelTemplate/>", "has no name"},
        {"no Level", "<LevelTemplate name=\"L\">" + kSoldier + kRoad1 + "</LevelTemplate>", "no <Level> element"},
        {"roads not a number", Level(kSoldier + kRoad1, R"(<Level roads="one" waves="4" background="1"/>)"),
         "roads=\"one\" is not a whole number"},
        {"five roads", Level(kSoldier + kRoad1, R"(<Level roads="5" waves="4" background="1"/>)"), "outside 1..4"},
        {"no waves", Level(kSoldier + kRoad1, R"(<Level roads="1" waves="0" background="1"/>)"), "waves=0"},
        {"missing background", Level(kSoldier + kRoad1, R"(<Level roads="1" waves="4"/>)"), "has no background"},
        {"bad coordinate",
         Level(kSoldier + R"(<Road name="Road_1"><Point x="9" y="1u"/><Point x="-5" y="1"/></Road>)"),
         "y=\"1u\" is not a number"},
        {"NaN coordinate", Level(kSoldier + kRoad1 + R"(<Spot x="nan" y="1"/>)"), "x=\"nan\" is not a number"},
        {"far coordinate", Level(kSoldier + kRoad1 + R"(<Spot x="1e9" y="1"/>)"), "is beyond"},
        {"one waypoint", Level(kSoldier + R"(<Road name="Road_1"><Point x="9" y="1"/></Road>)"),
         "road Road_1 has 1 waypoint(s), it needs at least 2"},
        {"unknown enemy", Level(R"(<Enemy kind="Dragon"/>)" + kRoad1), "unknown enemy kind \"Dragon\""},
        {"no enemy", Level(kRoad1), "no enemy kind"},
        {"enemy twice", Level(kSoldier + kSoldier + kRoad1), "listed twice"},
        {"missing ground road", Level(kSoldier + kRoad1, R"(<Level roads="2" waves="4" background="1"/>)"),
         "no Road_2"},
        {"road beyond the count",
         Level(kSoldier + kRoad1 + R"(<Road name="Road_3"><Point x="1" y="1"/><Point x="2" y="2"/></Road>)"),
         "Road_3 is beyond"},
        {"airplanes without air road", Level(R"(<Enemy kind="Airplane_2"/>)" + kRoad1), "no Road_Air"},
        {"unknown road", Level(kSoldier + kRoad1 + R"(<Road name="Road_5"><Point x="1" y="1"/><Point x="2" y="2"/></Road>)"),
         "unknown road name \"Road_5\""},
        {"road twice", Level(kSoldier + kRoad1 + kRoad1), "road Road_1 is listed twice"},
        {"unknown element", Level(kSoldier + kRoad1 + "<Tower/>"), "unknown element <Tower>"},
        {"stray text", Level(kSoldier + kRoad1 + "oops"), "stray text"},
        {"home without picture", Level(kSoldier + kRoad1 + R"(<Home x="1" y="1"/>)"), "<Home> has no picture"},
    };
    for (const Broken& c : cases) {
        // Without this a line from an earlier case could satisfy the next one; the first two cases
        // even expect the same fragment.
        Log::ClearCaptured();
        // EXPECT lets the remaining cases run after a failure, and the label says which one
        // failed.
        EXPECT_FALSE(LevelTemplateFile::Parse(c.text, "fixture")) << c.what;
        EXPECT_TRUE(Log::CapturedContains(std::string("Level file fixture refused: ")) &&
                    Log::CapturedContains(c.logged))
            << c.what << ": expected a log line with \"" << c.logged << "\"";
    }
}

// Goes through the template registry instead of calling Parse. Find gives null both for a refused
// file and for an absent one, so only the log line tells the two apart.
TEST_F(LevelFile, TheLoaderRefusesABrokenShippedFileAndIgnoresOtherPaths) {
    // The process id keeps two runs on one machine from sharing a folder.
    const auto folder = std::filesystem::temp_directory_path() / ("siegeline-levelfile-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Data/Levels/World_9");
    // The stream is a temporary, so it is closed and flushed at the end of this statement, before
    // anything reads the file.
    std::ofstream(folder / "Data/Levels/World_9/Level_1.xml") << Level(R"(<Enemy kind="Dragon"/>)" + kRoad1);
    Resources::SetRoot(folder.string());
    RegisterLevelTemplates();

    EXPECT_EQ(Templates::Find("Data/Levels/World_9/Level_1"), nullptr);
    EXPECT_TRUE(Log::CapturedContains("Level file Data/Levels/World_9/Level_1 refused: unknown enemy kind"));
    // Level_2 was never written, so this lookup covers the absent file.
    EXPECT_EQ(Templates::Find("Data/Levels/World_9/Level_2"), nullptr);
    EXPECT_TRUE(Log::CapturedContains("Level file Data/Levels/World_9/Level_2 refused: it cannot be read"));
    // A path that is not a level's gives an empty result here, so the loader does not claim other
    // prefabs.
    EXPECT_FALSE(LevelTemplateLoader::Load("Prefabs/Em/Soldier"));
    std::filesystem::remove_all(folder);
}

// The shipped first level through the battle controller's own start-up.
TEST_F(LevelFile, ShippedWorld1Level1LoadsAndKeepsItsLayoutRules) {
    Resources::SetRoot(SIEGELINE_SOURCE_ASSET_DIR);
    RegisterLevelTemplates();
    // SetUp emptied the registry, so the enemy prefab has to be registered before the controller
    // starts. A bare object is enough, as only the size of the enemy list and the name in it are
    // checked.
    Templates::Register({"Prefabs/Em/Soldier", "Soldier", "isEnemy",
                         [](SceneObject* parent) { return Engine::Get().CreateObject("Soldier", parent); }});

    SceneObject* controller = Engine::Get().CreateObject("Main_Gameplay");
    auto* battle = controller->AddComponent<Main_Gameplay>();
    battle->m_pSpriterPointToBuildPlayer = PictureRegistry::Intern(LevelTemplateLoader::SPOT_PICTURE);
    // A single step runs the controller's start-up, so the spot picture has to be set before it
    // and the level and road lists can be read after it.
    world_.Step();

    ThePrefabLevel* level = battle->m_thePrefabLevel;
    ASSERT_TRUE(level) << "the level did not assemble";
    EXPECT_EQ(level->GameObject().Name(), "Level_1");
    EXPECT_EQ(level->m_iIIIINumOfRoad, 1);
    EXPECT_EQ(level->m_iIIIINumOfWave, 4);
    // Stops on any other size, since the next line indexes the first entry.
    ASSERT_EQ(level->m_listEnemyOnThisLevel.size(), 1u);
    EXPECT_EQ(level->m_listEnemyOnThisLevel[0]->name, "Soldier");

    // front() and back() need a filled list, and an entry and an end need two separate waypoints.
    ASSERT_GE(battle->m_listRoad_1.size(), 2u);
    EXPECT_TRUE(battle->m_listRoad_2.empty() && battle->m_listRoad_AirPlane.empty());
    const Vec3 entry = battle->m_listRoad_1.front()->GetTransform().Position();
    const Vec3 end = battle->m_listRoad_1.back()->GetTransform().Position();
    // Half of the 19.2 by 10.8 map measured below is 9.6 by 5.4, so a point beyond either number
    // lies past the right or the top edge.
    EXPECT_TRUE(entry.x > 9.6f || entry.y > 5.4f) << "the road must enter from off the map";
    EXPECT_GT(end.x, -6.7f);
    EXPECT_LT(end.x, -4.0f) << "the road must end at the home on the left";

    std::vector<SceneObject*> spots = Engine::Get().FindAllWithTag("isSoliderPos");
    EXPECT_GE(spots.size(), 6u);
    EXPECT_LE(spots.size(), 8u);
    // Spots share the left limit of -6.7 with the road's end and stay between -3 and 4.3 in
    // height, well within the half height of 5.4. No right-hand limit is checked.
    for (SceneObject* s : spots) {
        const Vec3 p = s->GetTransform().Position();
        EXPECT_TRUE(p.y >= -3.0f && p.x > -6.7f && p.y <= 4.3f) << "spot at " << p.x << ", " << p.y;
    }

    // Every picture the level names exists, and the background covers the map at its scale.
    for (const char* path : {"BG/1", "BG/Land_1", "Path/World_1/Level_1", "Map/Home", "Map/BuildSpot"})
        EXPECT_FALSE(PictureRegistry::Get(PictureRegistry::Intern(path)).file.empty()) << path;
    const PictureEntry& bg = PictureRegistry::Get(PictureRegistry::Intern("BG/1"));
    // Pixels times the scale over 100 give map units. A width of 1129 comes to 19.193 and passes
    // the tolerance of 0.01, while 1128 comes to 19.176 and fails, so a picture of another size
    // needs another scale.
    EXPECT_NEAR(bg.width * 1.7f / 100, 19.2f, 0.01f);
    EXPECT_NEAR(bg.height * 1.43f / 100, 10.8f, 0.01f);
    const PictureEntry& road = PictureRegistry::Get(PictureRegistry::Intern("Path/World_1/Level_1"));
    // The same division by 100 makes 1920 by 1080 into 19.2 by 10.8, so the road picture has the
    // size of the map without a scale.
    EXPECT_EQ(road.width, 1920);
    EXPECT_EQ(road.height, 1080);
}

} // namespace
