// The thirty shipped levels of World 1: each one loads through the game's own loader and battle
// start-up, its roads run from the edge of the map to the home, its build spots stand where a
// tower can be built and used, and the levels grow harder in the steps we planned.
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "battle/Main_Gameplay.h"
#include "battle/TheIndexLevelManager.h"
#include "levels/LevelTemplateFile.h"
#include "levels/LevelTemplateLoader.h"
#include "levels/ThePrefabLevel.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/render/PictureId.h"
#include "platform/storage/Resources.h"

using namespace platform;

namespace {

constexpr int LEVEL_COUNT = 30;

// The battle screen in map units: the map, and the strips the HUD covers.
constexpr float MAP_HALF_W = 9.6f;
constexpr float MAP_HALF_H = 5.4f;
constexpr float LEFT_STRIP_X = -6.7f;
constexpr float BOTTOM_STRIP_Y = -3.0f;
constexpr float TOP_BAND_Y = 4.3f;
constexpr float SPOT_HALF = 0.6f;

std::string LevelPath(int level) { return "Data/Levels/World_1/Level_" + std::to_string(level); }

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float length2 = dx * dx + dy * dy;
    const float t = length2 == 0 ? 0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0f, 1.0f);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

float RoadDistance(Vec2 p, const std::vector<Vec2>& road) {
    float best = INFINITY;
    for (size_t i = 1; i < road.size(); ++i) best = std::min(best, SegmentDistance(p, road[i - 1], road[i]));
    return best;
}

bool OffMap(Vec2 p) { return std::fabs(p.x) > MAP_HALF_W || std::fabs(p.y) > MAP_HALF_H; }

bool IsAirplane(const std::string& kind) { return kind.rfind("Airplane_", 0) == 0; }

class World1Levels : public ::testing::Test {
protected:
    void SetUp() override {
        Templates::Clear();
        Resources::SetRoot(SIEGELINE_SOURCE_ASSET_DIR);
        Log::StartCapture();
        Log::SetStderr(false);
    }
    void TearDown() override {
        Log::SetStderr(true);
        Log::StopCapture();
        Templates::Clear();
    }

    // The level as the reader sees it; a refusal fails the test with the reader's log line.
    static std::optional<LevelTemplateFile::Data> Read(int level) {
        std::optional<std::string> text = Resources::LoadText(LevelPath(level));
        if (!text) return std::nullopt;
        return LevelTemplateFile::Parse(*text, LevelPath(level));
    }

    static std::vector<LevelTemplateFile::Data> ReadAll() {
        std::vector<LevelTemplateFile::Data> all;
        for (int n = 1; n <= LEVEL_COUNT; ++n) {
            std::optional<LevelTemplateFile::Data> data = Read(n);
            EXPECT_TRUE(data) << "level " << n << " does not read";
            if (data) all.push_back(std::move(*data));
        }
        return all;
    }

    static std::vector<const LevelTemplateFile::Road*> GroundRoads(const LevelTemplateFile::Data& d) {
        std::vector<const LevelTemplateFile::Road*> out;
        for (const auto& r : d.roadList)
            if (r.name != "Road_Air") out.push_back(&r);
        return out;
    }

    static const LevelTemplateFile::Road* AirRoad(const LevelTemplateFile::Data& d) {
        for (const auto& r : d.roadList)
            if (r.name == "Road_Air") return &r;
        return nullptr;
    }
};

// Each level through the battle controller's own start-up, as the Gameplay scene opens it: the
// level is found by the chosen indices, its enemy list opens with the foot soldier, every road
// hands its waypoints over and no build spot vanishes under the bottom strip.
TEST_F(World1Levels, EveryLevelAssemblesInTheBattle) {
    for (int n = 1; n <= LEVEL_COUNT; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        std::optional<LevelTemplateFile::Data> data = Read(n);
        ASSERT_TRUE(data);

        TestWorld world;
        Templates::Clear();
        RegisterLevelTemplates();
        for (const std::string& kind : LevelTemplateFile::EnemyKinds()) {
            const char* tag = IsAirplane(kind) ? "isEnemy_Airplane" : "isEnemy";
            Templates::Register({"Prefabs/Em/" + kind, kind, tag,
                                 [kind](SceneObject* parent) { return Engine::Get().CreateObject(kind, parent); }});
        }
        TheIndexLevelManager::INDEX_WORKD = 0;
        TheIndexLevelManager::INDEX_LEVEL = n - 1;
        Log::ClearCaptured();
        auto* battle = Engine::Get().CreateObject("Main_Gameplay")->AddComponent<Main_Gameplay>();
        battle->m_pSpriterPointToBuildPlayer = PictureRegistry::Intern(LevelTemplateLoader::SPOT_PICTURE);
        world.Step();

        EXPECT_FALSE(Log::CapturedContains("refused"));
        ThePrefabLevel* level = battle->m_thePrefabLevel;
        ASSERT_TRUE(level) << "the level did not assemble";
        EXPECT_EQ(level->GameObject().Name(), "Level_" + std::to_string(n));
        EXPECT_EQ(level->m_iIIIINumOfWave, data->waves);
        EXPECT_EQ(level->m_iIIIINumOfRoad, data->roads);
        ASSERT_EQ(level->m_listEnemyOnThisLevel.size(), data->enemies.size());
        EXPECT_EQ(level->m_listEnemyOnThisLevel.front()->name, "Soldier") << "the first wave must be foot soldiers";

        const std::vector<Ref<SceneObject>>* lists[] = {&battle->m_listRoad_1, &battle->m_listRoad_2,
                                                        &battle->m_listRoad_3, &battle->m_listRoad_4};
        for (int r = 0; r < 4; ++r) EXPECT_EQ(!lists[r]->empty(), r < data->roads) << "Road_" << r + 1;
        EXPECT_EQ(!battle->m_listRoad_AirPlane.empty(), AirRoad(*data) != nullptr);

        size_t active = 0;
        for (SceneObject* s : Engine::Get().FindAllWithTag("isSoliderPos")) active += s->ActiveSelf() ? 1 : 0;
        EXPECT_EQ(active, data->spots.size());
    }
}

// Everything a level names is shipped: its road picture at the screen's size, the background and
// ground strip of its background number, the home.
TEST_F(World1Levels, EveryPictureALevelNamesIsShipped) {
    for (const LevelTemplateFile::Data& d : ReadAll()) {
        SCOPED_TRACE(d.name);
        ASSERT_TRUE(d.hasPath && d.hasHome);
        const std::optional<PictureInfo> road = Resources::LoadPictureInfo(d.pathPicture);
        ASSERT_TRUE(road) << d.pathPicture;
        EXPECT_EQ(road->width, 1920);
        EXPECT_EQ(road->height, 1080);
        for (const std::string& path : {"BG/" + std::to_string(d.background), "BG/Land_" + std::to_string(d.background),
                                        d.homePicture})
            EXPECT_TRUE(Resources::LoadPictureInfo(path)) << path;
        const std::optional<PictureInfo> bg = Resources::LoadPictureInfo("BG/" + std::to_string(d.background));
        ASSERT_TRUE(bg);
        EXPECT_NEAR(bg->width * 1.7f / 100, 2 * MAP_HALF_W, 0.01f) << "the background must cover the map";
        EXPECT_NEAR(bg->height * 1.43f / 100, 2 * MAP_HALF_H, 0.01f);
    }
}

// Ground roads come in from off the right, the top or the lower right, stay on the map and end at
// the home just right of the left strip; the air road crosses the home (that is where an airplane
// costs hearts) and flies out of sight.
TEST_F(World1Levels, RoadsRunFromTheEdgeToTheHome) {
    for (const LevelTemplateFile::Data& d : ReadAll()) {
        SCOPED_TRACE(d.name);
        const Vec2 home = d.homePosition;
        EXPECT_GT(home.x - d.homeRadius, LEFT_STRIP_X - 0.05f) << "the home reaches under the left strip";
        EXPECT_LT(home.x, -4.5f) << "the home belongs at the left of the map";
        EXPECT_TRUE(home.y > BOTTOM_STRIP_Y + d.homeRadius && home.y < TOP_BAND_Y - d.homeRadius);

        for (const LevelTemplateFile::Road* road : GroundRoads(d)) {
            SCOPED_TRACE(road->name);
            const Vec2 entry = road->points.front();
            EXPECT_TRUE(entry.x > MAP_HALF_W || entry.y > MAP_HALF_H || (entry.y < -MAP_HALF_H && entry.x > 0))
                << "enters at " << entry.x << ", " << entry.y;
            for (size_t i = 1; i < road->points.size(); ++i) {
                const Vec2 p = road->points[i];
                EXPECT_TRUE(p.x > LEFT_STRIP_X && p.x < MAP_HALF_W && p.y > BOTTOM_STRIP_Y && p.y < MAP_HALF_H)
                    << "waypoint " << i << " at " << p.x << ", " << p.y << " is off the map";
            }
            EXPECT_NEAR(road->points.back().x, home.x, 0.01f);
            EXPECT_NEAR(road->points.back().y, home.y, 0.01f);
        }

        const bool airplanes = std::any_of(d.enemies.begin(), d.enemies.end(), IsAirplane);
        const LevelTemplateFile::Road* air = AirRoad(d);
        EXPECT_EQ(air != nullptr, airplanes) << "an air road exactly when the level has airplanes";
        if (air) {
            EXPECT_TRUE(OffMap(air->points.front()) && OffMap(air->points.back()));
            EXPECT_LT(RoadDistance(home, air->points), d.homeRadius / 2) << "the air road misses the home";
        }
    }
}

// Build spots: enough of them, wholly inside the playable part of the map, off the roads and far
// enough apart that two towers never stand in each other.
TEST_F(World1Levels, BuildSpotsStandBesideTheRoads) {
    for (const LevelTemplateFile::Data& d : ReadAll()) {
        SCOPED_TRACE(d.name);
        EXPECT_GE(d.spots.size(), 5u);
        EXPECT_LE(d.spots.size(), 12u);
        for (size_t i = 0; i < d.spots.size(); ++i) {
            const Vec2 s = d.spots[i];
            SCOPED_TRACE("spot at " + std::to_string(s.x) + ", " + std::to_string(s.y));
            EXPECT_GT(s.x, LEFT_STRIP_X + SPOT_HALF);
            EXPECT_GT(s.y, BOTTOM_STRIP_Y + SPOT_HALF);
            EXPECT_LT(s.y, TOP_BAND_Y);
            EXPECT_LT(std::fabs(s.x), MAP_HALF_W - SPOT_HALF);
            for (const LevelTemplateFile::Road* road : GroundRoads(d))
                EXPECT_GE(RoadDistance(s, road->points), 0.8f) << "on " << road->name;
            EXPECT_GE(std::hypot(s.x - d.homePosition.x, s.y - d.homePosition.y), d.homeRadius + SPOT_HALF);
            for (size_t j = 0; j < i; ++j)
                EXPECT_GE(std::hypot(s.x - d.spots[j].x, s.y - d.spots[j].y), 1.4f) << "crowds spot " << j + 1;
        }
    }
}

// The curve: waves and roads never fall and rise at most one a level; each band keeps to its roads,
// waves and enemy kinds; and each new kind first shows up where it was planned to.
TEST_F(World1Levels, DifficultyRisesGently) {
    struct Band {
        int first, last;
        int roadsMin, roadsMax, wavesMin, wavesMax;
        std::set<std::string> kinds;
    };
    const std::vector<Band> bands = {
        {1, 5, 1, 1, 4, 6, {"Soldier"}},
        {6, 10, 1, 1, 6, 8, {"Soldier", "Car_1", "Car_2"}},
        {11, 15, 2, 2, 8, 10, {"Soldier", "Car_1", "Car_2"}},
        {16, 20, 2, 2, 10, 12, {"Soldier", "Car_1", "Car_2", "Tank_1", "Tank_2"}},
        {21, 25, 2, 3, 12, 14, {"Soldier", "Car_1", "Car_2", "Car_3", "Tank_1", "Tank_2", "Tank_3"}},
        {26, 30, 3, 3, 13, 15,
         {"Soldier", "Car_1", "Car_2", "Car_3", "Tank_1", "Tank_2", "Tank_3", "Tank_4", "Airplane_1"}},
    };
    const std::map<std::string, int> firstSeen = {{"Soldier", 1}, {"Car_1", 6},  {"Car_2", 8},      {"Tank_1", 16},
                                                  {"Tank_2", 19}, {"Car_3", 21}, {"Tank_3", 22},    {"Airplane_1", 27},
                                                  {"Tank_4", 29}};

    const std::vector<LevelTemplateFile::Data> levels = ReadAll();
    ASSERT_EQ(levels.size(), static_cast<size_t>(LEVEL_COUNT));
    std::map<std::string, int> seen;
    for (int n = 1; n <= LEVEL_COUNT; ++n) {
        const LevelTemplateFile::Data& d = levels[n - 1];
        SCOPED_TRACE(d.name);
        const Band& band = *std::find_if(bands.begin(), bands.end(), [n](const Band& b) { return n <= b.last; });
        EXPECT_TRUE(d.roads >= band.roadsMin && d.roads <= band.roadsMax) << d.roads << " roads";
        EXPECT_TRUE(d.waves >= band.wavesMin && d.waves <= band.wavesMax) << d.waves << " waves";
        for (const std::string& kind : d.enemies) {
            EXPECT_TRUE(band.kinds.count(kind)) << kind << " does not belong in this band";
            seen.emplace(kind, n);
        }
        if (n > 1) {
            const LevelTemplateFile::Data& before = levels[n - 2];
            EXPECT_TRUE(d.waves == before.waves || d.waves == before.waves + 1) << "waves jump from " << before.waves;
            EXPECT_TRUE(d.roads == before.roads || d.roads == before.roads + 1) << "roads jump from " << before.roads;
        }
    }
    EXPECT_EQ(seen, firstSeen);
    // The airplane, once in, stays: its anti-air tower is worth building for the rest of the world.
    for (int n = firstSeen.at("Airplane_1"); n <= LEVEL_COUNT; ++n) {
        const auto& e = levels[n - 1].enemies;
        EXPECT_NE(std::find(e.begin(), e.end(), "Airplane_1"), e.end()) << "level " << n;
    }
}

} // namespace
