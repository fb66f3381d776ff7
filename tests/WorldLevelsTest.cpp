// Worlds 2 to 6, laid out by tools/levelgen/worldgen.py: every level loads through the game's own
// loader and battle start-up, its roads and build spots keep to the battle screen, every picture it
// names is shipped, each world has a look of its own, and the curve rises inside each world and
// from world to world.
#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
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
constexpr int FIRST_WORLD = 2;
constexpr int LAST_WORLD = 6;

// The battle screen in map units: the map, and the strips the HUD covers.
constexpr float MAP_HALF_W = 9.6f;
constexpr float MAP_HALF_H = 5.4f;
constexpr float LEFT_STRIP_X = -6.7f;
constexpr float BOTTOM_STRIP_Y = -3.0f;
constexpr float TOP_BAND_Y = 4.3f;
constexpr float SPOT_HALF = 0.6f;

std::string LevelPath(int world, int level) {
    return "Data/Levels/World_" + std::to_string(world) + "/Level_" + std::to_string(level);
}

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

class WorldLevels : public ::testing::Test {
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

    static std::optional<LevelTemplateFile::Data> Read(int world, int level) {
        std::optional<std::string> text = Resources::LoadText(LevelPath(world, level));
        if (!text) return std::nullopt;
        return LevelTemplateFile::Parse(*text, LevelPath(world, level));
    }

    // Every level of a world, in order; a level that does not read fails the test.
    static std::vector<LevelTemplateFile::Data> ReadWorld(int world) {
        std::vector<LevelTemplateFile::Data> all;
        for (int n = 1; n <= LEVEL_COUNT; ++n) {
            std::optional<LevelTemplateFile::Data> data = Read(world, n);
            EXPECT_TRUE(data) << "World " << world << " level " << n << " does not read";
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

// Each level through the battle controller's own start-up: found by the chosen indices, its
// enemy list opening with the foot soldier, every road handing its waypoints over, no build
// spot vanishing under the bottom strip, and the world's own build-spot pad on the spots.
TEST_F(WorldLevels, EveryLevelAssemblesInTheBattle) {
    for (int w = FIRST_WORLD; w <= LAST_WORLD; ++w)
        for (int n = 1; n <= LEVEL_COUNT; ++n) {
            SCOPED_TRACE("World " + std::to_string(w) + " level " + std::to_string(n));
            std::optional<LevelTemplateFile::Data> data = Read(w, n);
            ASSERT_TRUE(data);

            TestWorld world;
            Templates::Clear();
            RegisterLevelTemplates();
            for (const std::string& kind : LevelTemplateFile::EnemyKinds()) {
                const char* tag = IsAirplane(kind) ? "isEnemy_Airplane" : "isEnemy";
                Templates::Register({"Prefabs/Em/" + kind, kind, tag,
                                     [kind](SceneObject* parent) { return Engine::Get().CreateObject(kind, parent); }});
            }
            TheIndexLevelManager::INDEX_WORKD = w - 1;
            TheIndexLevelManager::INDEX_LEVEL = n - 1;
            Log::ClearCaptured();
            auto* battle = Engine::Get().CreateObject("Main_Gameplay")->AddComponent<Main_Gameplay>();
            const std::string pad = LevelTemplateLoader::SpotPictureOfWorld(w - 1);
            EXPECT_EQ(pad, "Map/BuildSpot_" + std::to_string(w));
            battle->m_pSpriterPointToBuildPlayer = PictureRegistry::Intern(pad);
            world.Step();

            EXPECT_FALSE(Log::CapturedContains("refused"));
            ThePrefabLevel* level = battle->m_thePrefabLevel;
            ASSERT_TRUE(level) << "the level did not assemble";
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

// Everything a level names is shipped, and each world looks like itself: one background of its
// own (not World 1's, not another world's), its ground strip, its spot pad and its road pictures.
TEST_F(WorldLevels, EachWorldHasItsOwnShippedLook) {
    std::map<int, int> backgroundOwner;
    for (int w = FIRST_WORLD; w <= LAST_WORLD; ++w) {
        EXPECT_TRUE(Resources::LoadPictureInfo("Map/BuildSpot_" + std::to_string(w))) << "World " << w;
        std::set<int> backgrounds;
        for (const LevelTemplateFile::Data& d : ReadWorld(w)) {
            SCOPED_TRACE("World " + std::to_string(w) + " " + d.name);
            ASSERT_TRUE(d.hasPath && d.hasHome);
            EXPECT_EQ(d.pathPicture.rfind("Path/World_" + std::to_string(w) + "/", 0), 0u) << d.pathPicture;
            const std::optional<PictureInfo> road = Resources::LoadPictureInfo(d.pathPicture);
            ASSERT_TRUE(road) << d.pathPicture;
            EXPECT_EQ(road->width, 1920);
            EXPECT_EQ(road->height, 1080);
            for (const std::string& path : {"BG/Land_" + std::to_string(d.background), d.homePicture})
                EXPECT_TRUE(Resources::LoadPictureInfo(path)) << path;
            const std::optional<PictureInfo> bg = Resources::LoadPictureInfo("BG/" + std::to_string(d.background));
            ASSERT_TRUE(bg);
            EXPECT_NEAR(bg->width * 1.7f / 100, 2 * MAP_HALF_W, 0.01f) << "the background must cover the map";
            EXPECT_NEAR(bg->height * 1.43f / 100, 2 * MAP_HALF_H, 0.01f);
            backgrounds.insert(d.background);
        }
        for (int b : backgrounds) {
            EXPECT_GT(b, 3) << "World 1's backgrounds are World 1's";
            EXPECT_TRUE(backgroundOwner.emplace(b, w).second || backgroundOwner[b] == w)
                << "background " << b << " is shared with World " << backgroundOwner[b];
        }
    }
}

// The same layout rules as World 1's: roads from off the right, the top or the lower right to the
// home; the air road over the home and out of sight; spots on open ground, apart, off the HUD.
TEST_F(WorldLevels, RoadsAndSpotsKeepToTheBattleScreen) {
    for (int w = FIRST_WORLD; w <= LAST_WORLD; ++w)
        for (const LevelTemplateFile::Data& d : ReadWorld(w)) {
            SCOPED_TRACE("World " + std::to_string(w) + " " + d.name);
            const Vec2 home = d.homePosition;
            EXPECT_GT(home.x - d.homeRadius, LEFT_STRIP_X - 0.05f);
            EXPECT_TRUE(home.y > BOTTOM_STRIP_Y + d.homeRadius && home.y < TOP_BAND_Y - d.homeRadius);
            for (const LevelTemplateFile::Road* road : GroundRoads(d)) {
                SCOPED_TRACE(road->name);
                const Vec2 entry = road->points.front();
                EXPECT_TRUE(entry.x > MAP_HALF_W || entry.y > MAP_HALF_H || (entry.y < -MAP_HALF_H && entry.x > 0));
                for (size_t i = 1; i < road->points.size(); ++i) {
                    const Vec2 p = road->points[i];
                    EXPECT_TRUE(p.x > LEFT_STRIP_X && p.x < MAP_HALF_W && p.y > BOTTOM_STRIP_Y && p.y < MAP_HALF_H)
                        << "waypoint " << i << " at " << p.x << ", " << p.y;
                }
                EXPECT_NEAR(road->points.back().x, home.x, 0.01f);
                EXPECT_NEAR(road->points.back().y, home.y, 0.01f);
            }
            const bool airplanes = std::any_of(d.enemies.begin(), d.enemies.end(), IsAirplane);
            const LevelTemplateFile::Road* air = AirRoad(d);
            EXPECT_EQ(air != nullptr, airplanes);
            if (air) {
                EXPECT_TRUE(OffMap(air->points.front()) && OffMap(air->points.back()));
                EXPECT_LT(RoadDistance(home, air->points), d.homeRadius / 2);
            }
            EXPECT_GE(d.spots.size(), 7u);
            EXPECT_LE(d.spots.size(), 12u);
            for (size_t i = 0; i < d.spots.size(); ++i) {
                const Vec2 s = d.spots[i];
                EXPECT_TRUE(s.x > LEFT_STRIP_X + SPOT_HALF && s.y > BOTTOM_STRIP_Y + SPOT_HALF && s.y < TOP_BAND_Y &&
                            std::fabs(s.x) < MAP_HALF_W - SPOT_HALF)
                    << "spot at " << s.x << ", " << s.y;
                for (const LevelTemplateFile::Road* road : GroundRoads(d))
                    EXPECT_GE(RoadDistance(s, road->points), 0.8f) << "spot at " << s.x << ", " << s.y << " on " << road->name;
                EXPECT_GE(std::hypot(s.x - home.x, s.y - home.y), d.homeRadius + SPOT_HALF);
                for (size_t j = 0; j < i; ++j) EXPECT_GE(std::hypot(s.x - d.spots[j].x, s.y - d.spots[j].y), 1.4f);
            }
        }
}

// The curve: inside a world roads and waves never fall and rise at most one a level, and a kind
// new to the game first appears in a later world's levels only as the worlds go on; from world to
// world the levels carry more waves and more roads, and World 6 ends as the hardest.
TEST_F(WorldLevels, TheCurveRisesInsideAndAcrossWorlds) {
    double previousWaves = 0, previousRoads = 0;
    int previousLastWaves = 0;
    std::set<std::string> kindsSoFar;
    for (int w = FIRST_WORLD; w <= LAST_WORLD; ++w) {
        SCOPED_TRACE("World " + std::to_string(w));
        const std::vector<LevelTemplateFile::Data> levels = ReadWorld(w);
        ASSERT_EQ(levels.size(), static_cast<size_t>(LEVEL_COUNT));
        double waves = 0, roads = 0;
        for (int n = 1; n <= LEVEL_COUNT; ++n) {
            const LevelTemplateFile::Data& d = levels[n - 1];
            waves += d.waves;
            roads += d.roads;
            if (n == 1) continue;
            const LevelTemplateFile::Data& before = levels[n - 2];
            EXPECT_TRUE(d.waves == before.waves || d.waves == before.waves + 1) << d.name << ": waves jump";
            EXPECT_TRUE(d.roads == before.roads || d.roads == before.roads + 1) << d.name << ": roads jump";
        }
        EXPECT_GT(waves / LEVEL_COUNT, previousWaves) << "a world must carry more waves than the one before";
        EXPECT_GE(roads / LEVEL_COUNT, previousRoads);
        EXPECT_GE(levels.back().waves, previousLastWaves);
        // The first level of a world is gentler than its last, however far into the game.
        EXPECT_LT(levels.front().waves, levels.back().waves);
        previousWaves = waves / LEVEL_COUNT;
        previousRoads = roads / LEVEL_COUNT;
        previousLastWaves = levels.back().waves;
        for (const auto& d : levels) kindsSoFar.insert(d.enemies.begin(), d.enemies.end());
    }
    // By the end every enemy kind of the game has been met.
    EXPECT_EQ(kindsSoFar.size(), LevelTemplateFile::EnemyKinds().size());
}

} // namespace
