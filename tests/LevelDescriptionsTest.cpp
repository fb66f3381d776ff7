// The level descriptions "Data/GameData/World_<w>": the reader walks them by position exactly as
// they are laid out, refuses a damaged one with a log line instead of reading past its end, and
// every shipped description tells the truth about its level (the waves the level has, the road
// groups each wave gets, the kinds the level can draw).
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "StorageTestFolder.h"
#include "TestWorld.h"
#include "battle/TheIndexLevelManager.h"
#include "levels/LevelTemplateFile.h"
#include "levels/TheLevel.h"
#include "levels/TheLoadXmlManager.h"
#include "levels/ThePathDataManager.h"
#include "levels/ThePrefabLevel.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/Resources.h"

using namespace platform;

namespace {

constexpr int WORLD_COUNT = 6;
constexpr int LEVEL_COUNT = 30;

class LevelDescriptions : public ::testing::Test {
protected:
    void SetUp() override {
        Log::StartCapture();
        Log::SetStderr(false);
        Resources::SetRoot(SIEGELINE_SOURCE_ASSET_DIR);
    }
    void TearDown() override {
        Resources::SetRoot(SIEGELINE_SOURCE_ASSET_DIR);
        Log::SetStderr(true);
        Log::StopCapture();
    }

    // A TheLevel component for world and level (zero-based), as a scene would create it.
    TheLevel* MakeLevel(int pWorld, int pLevel) {
        TheIndexLevelManager::INDEX_WORKD = pWorld;
        TheIndexLevelManager::INDEX_LEVEL = pLevel;
        return Engine::Get().CreateObject("Level")->AddComponent<TheLevel>();
    }

    // Serves one description text as World_1 from a folder of its own.
    void ServeWorld1(const std::string& pText) {
        folder_.Write("Data/GameData/World_1.xml", pText);
        Resources::SetRoot(folder_.Path().string());
    }

    TestWorld world_;
    storage_test::TestFolder folder_;
};

std::string Doc(const std::string& pLevels) { return "<World>" + pLevels + "</World>"; }

TEST_F(LevelDescriptions, PathsCountWorldsFromOne) {
    EXPECT_EQ(ThePathDataManager::GetPathWorld(0), "Data/GameData/World_1");
    EXPECT_EQ(ThePathDataManager::GetPathWorld(5), "Data/GameData/World_6");
    TheIndexLevelManager::INDEX_WORKD = 2;
    EXPECT_EQ(TheLoadXmlManager::PathOfDataGame(), "Data/GameData/World_3");
}

// The Part's own example shape: positions, not names; groups in file order; a wave without
// groups; a name kept byte for byte; other attributes ignored.
TEST_F(LevelDescriptions, ReadsByPositionInFileOrder) {
    ServeWorld1(Doc("<L><W/></L>"
                    "<AnyName><x><g name=\"Soldier\" road=\"1\" number=\"6\"/><g name=\" tank_2\" road=\"2\" number=\"3\" "
                    "extra=\"9\"/></x><y/><z><q name=\"Car_1\" road=\"-1\" number=\"0\"/></z></AnyName>"));
    TheLevel* level = MakeLevel(0, 1);
    EXPECT_EQ(TheLevel::Instance, level);
    EXPECT_EQ(level->m_iLevel, 1);
    EXPECT_EQ(level->m_iWorld, 0);
    level->LoadLevel();

    ASSERT_EQ(level->M_iNumOfWaveOnThisLevel, 3);
    ASSERT_EQ(level->m_listTheWave.size(), 3u);
    EXPECT_EQ(level->m_listTheWave[0].m_iTotalRoad, 2);
    EXPECT_EQ(level->m_listTheWave[1].m_iTotalRoad, 0);
    EXPECT_EQ(level->m_listTheWave[2].m_iTotalRoad, 1);
    const TheRoad& first = level->m_listTheWave[0].m_theRoad[0];
    const TheRoad& second = level->m_listTheWave[0].m_theRoad[1];
    EXPECT_EQ(first.m_NameEnemy, "Soldier");
    EXPECT_EQ(first.m_iIdOfRoad, 1);
    EXPECT_EQ(first.m_iNumberEnemy, 6);
    EXPECT_EQ(second.m_NameEnemy, " tank_2");
    EXPECT_EQ(second.m_iIdOfRoad, 2);
    EXPECT_EQ(second.m_iNumberEnemy, 3);
    EXPECT_EQ(level->m_listTheWave[2].m_theRoad[0].m_iIdOfRoad, -1); // kept as written
    EXPECT_TRUE(Log::CapturedContains("Load Level Done !!!"));

    // Reading again starts from an empty list; the raw reader without Init appends.
    level->LoadLevel();
    EXPECT_EQ(level->m_listTheWave.size(), 3u);
    TheLoadXmlManager::LoadDataLevelfromXml(*level);
    EXPECT_EQ(level->m_listTheWave.size(), 6u);
}

// The world comes from INDEX_WORKD when the reading happens, not from the copy the level took.
TEST_F(LevelDescriptions, TheWorldIsTakenAtReadingTime) {
    folder_.Write("Data/GameData/World_1.xml", Doc("<L><W><g name=\"Soldier\" road=\"1\" number=\"6\"/></W></L>"));
    folder_.Write("Data/GameData/World_2.xml", Doc("<L><W/><W/></L>"));
    Resources::SetRoot(folder_.Path().string());
    TheLevel* level = MakeLevel(0, 0);
    TheIndexLevelManager::INDEX_WORKD = 1;
    level->LoadLevel();
    EXPECT_EQ(level->m_iWorld, 0);
    EXPECT_EQ(level->M_iNumOfWaveOnThisLevel, 2);
}

// A comment between waves is a node like any other, and so counts as a wave with no groups.
TEST_F(LevelDescriptions, ACommentBetweenWavesCountsAsAWave) {
    ServeWorld1(Doc("<L><W/><!-- a note --><W/></L>"));
    TheLevel* level = MakeLevel(0, 0);
    level->LoadLevel();
    EXPECT_EQ(level->M_iNumOfWaveOnThisLevel, 3);
    EXPECT_EQ(level->m_listTheWave[1].m_iTotalRoad, 0);
}

// Whatever is wrong with the file, the level ends up with no waves and one line says why; no
// half-read level, no read past the end.
TEST_F(LevelDescriptions, ADamagedDescriptionIsRefused) {
    struct Case {
        const char* what;
        std::optional<std::string> text; // nullopt: no file at all
        int level;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"missing file", std::nullopt, 0, "cannot be read"},
        {"not XML", std::string("<World><L>"), 0, "not readable XML"},
        {"no document element", std::string("<?xml version=\"1.0\"?>"), 0, "not readable XML"},
        {"level past the end", Doc("<L/><L/>"), 2, "there is no level 3"},
        {"negative level", Doc("<L/>"), -1, "there is no level 0"},
        {"road missing", Doc("<L><W><g name=\"Soldier\" road=\"1\" number=\"6\"/></W><W><g name=\"Soldier\" number=\"6\"/></W></L>"),
         0, "wave 2, group 1 has no road"},
        {"number not a number", Doc("<L><W><g name=\"Soldier\" road=\"1\" number=\"six\"/></W></L>"), 0,
         "number=\"six\", not a whole number"},
        {"number with a fraction", Doc("<L><W><g name=\"Soldier\" road=\"1\" number=\"6.5\"/></W></L>"), 0,
         "not a whole number"},
        {"road beyond int", Doc("<L><W><g name=\"Soldier\" road=\"99999999999\" number=\"6\"/></W></L>"), 0,
         "not a whole number"},
        {"comment as a group", Doc("<L><W><!-- g --></W></L>"), 0, "group 1 has no road"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        storage_test::TestFolder folder;
        if (c.text) folder.Write("Data/GameData/World_1.xml", *c.text);
        Resources::SetRoot(folder.Path().string());
        TheLevel* level = MakeLevel(0, 0);
        level->m_iLevel = c.level;
        level->LoadLevel();
        Log::ClearCaptured();
        level->LoadLevel();
        EXPECT_EQ(level->M_iNumOfWaveOnThisLevel, 0);
        EXPECT_TRUE(level->m_listTheWave.empty());
        EXPECT_TRUE(Log::CapturedContains("Level description Data/GameData/World_1 refused"));
        EXPECT_TRUE(Log::CapturedContains(c.logged)) << (Log::Captured().empty() ? "" : Log::Captured().back());
        EXPECT_FALSE(Log::CapturedContains("Load Level Done !!!"));
        if (!c.text) EXPECT_EQ(Log::Captured().size(), 1u) << "a missing description is said once";
        Engine::Get().Destroy(&level->GameObject());
    }
}

// Every shipped description against its level file: as many waves, each wave with the road groups
// the battle gives it, groups on the roads in order, only kinds the level has, the first wave of
// the level's first kind, and counts the battle can draw.
TEST_F(LevelDescriptions, EveryShippedDescriptionMatchesItsLevel) {
    const std::vector<std::string>& order = LevelTemplateFile::EnemyKinds();
    for (int w = 0; w < WORLD_COUNT; ++w) {
        for (int l = 0; l < LEVEL_COUNT; ++l) {
            SCOPED_TRACE("World " + std::to_string(w + 1) + " Level " + std::to_string(l + 1));
            const std::string path = "Data/Levels/World_" + std::to_string(w + 1) + "/Level_" + std::to_string(l + 1);
            const std::optional<std::string> text = Resources::LoadText(path);
            ASSERT_TRUE(text);
            const std::optional<LevelTemplateFile::Data> data = LevelTemplateFile::Parse(*text, path);
            ASSERT_TRUE(data);

            Log::ClearCaptured();
            TheLevel* level = MakeLevel(w, l);
            level->LoadLevel();
            EXPECT_FALSE(Log::CapturedContains("refused"));
            ASSERT_EQ(level->M_iNumOfWaveOnThisLevel, data->waves);
            ASSERT_EQ(level->m_listTheWave.size(), static_cast<size_t>(data->waves));

            std::string firstKind;
            for (const std::string& kind : order)
                if (firstKind.empty() && std::count(data->enemies.begin(), data->enemies.end(), kind)) firstKind = kind;
            for (int i = 0; i < data->waves; ++i) {
                const TheWave& wave = level->m_listTheWave[i];
                ASSERT_EQ(wave.m_iTotalRoad, ThePrefabLevel::RoadGroupsOfWave(i, data->waves, data->roads)) << "wave " << i + 1;
                ASSERT_EQ(wave.m_theRoad.size(), static_cast<size_t>(wave.m_iTotalRoad));
                for (int g = 0; g < wave.m_iTotalRoad; ++g) {
                    const TheRoad& group = wave.m_theRoad[g];
                    EXPECT_EQ(group.m_iIdOfRoad, g + 1) << "groups fill the roads in order";
                    EXPECT_LE(group.m_iIdOfRoad, data->roads);
                    EXPECT_NE(std::find(data->enemies.begin(), data->enemies.end(), group.m_NameEnemy), data->enemies.end())
                        << group.m_NameEnemy << " is not a kind of this level";
                    if (i == 0) {
                        EXPECT_EQ(group.m_NameEnemy, firstKind);
                        EXPECT_TRUE(group.m_iNumberEnemy >= 6 && group.m_iNumberEnemy <= 10) << group.m_iNumberEnemy;
                    } else if (group.m_NameEnemy == "Soldier") {
                        EXPECT_TRUE(group.m_iNumberEnemy >= 6 && group.m_iNumberEnemy <= 7) << group.m_iNumberEnemy;
                    } else {
                        EXPECT_TRUE(group.m_iNumberEnemy >= 3 && group.m_iNumberEnemy <= 5) << group.m_iNumberEnemy;
                    }
                }
            }
            Engine::Get().Destroy(&level->GameObject());
        }
    }
}

} // namespace
