// The wave loop of the battle: composing each wave from the level's kinds and roads, scaling the
// hearts, releasing waves only when the last one is cleared, and the win with its progress.
#include <memory>
#include <string>
#include <vector>

#include "StorageTestFolder.h"
#include "TestWorld.h"
#include "battle/Main_Gameplay.h"
#include "battle/TheGameConfig.h"
#include "battle/TheGameStatus.h"
#include "battle/TheIndexLevelManager.h"
#include "levels/CurrentWorldProgress.h"
#include "levels/TheLoadXmlManager.h"
#include "levels/ThePrefabLevel.h"
#include "localisation/Localisation.h"
#include "platform/core/AppContext.h"
#include "platform/core/Engine.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"
#include "platform/storage/PersistentFolder.h"
#include "platform/storage/Resources.h"
#include "platform/ui/Label.h"
#include "scenes/GameplayScene.h"
#include "units/enemies/TheEnemy.h"

using namespace platform;

namespace {

struct Shape {
    int roads = 1;
    int waves = 4;
    std::vector<std::string> kinds{"Soldier"};
};

// What a group looks like once made: its template, road and the units in creation order.
struct Unit {
    std::string name;
    ROAD road;
    float delay;
    int heart;
};

class WaveSpawning : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderr(false);
        Log::StartCapture();
        Resources::SetRoot(SIEGELINE_SOURCE_ASSET_DIR);
        Localisation::SetLanguageOverride("English");
        Localisation::InitializeLocalisation();
        folder_ = std::make_unique<PersistentFolder>(dir_.Path().string());
        AppContext::Set(folder_.get(), nullptr, nullptr);
        Templates::Clear();
        // Small stand-ins for the enemy templates: a unit with its base hearts and nothing drawn.
        Enemy("Soldier", Soldier, 100);
        Enemy("Tank_1", Tank_1, 300);
        Enemy("Car_3", Car_3, 200);
        Enemy("Airplane_1", AirPlane_1, 250);
    }
    void TearDown() override {
        Engine::Get().Reset();
        Templates::Clear(); // the stand-in level and units must not leak into other suites
        AppContext::Set(nullptr, nullptr, nullptr);
        Log::StopCapture();
        Log::SetStderr(true);
    }

    static void Enemy(const std::string& name, ENEMY_TYPE type, int heart, const std::string& templateName = "") {
        const std::string shown = templateName.empty() ? name : templateName;
        const std::string tag = type <= AirPlane_4 ? "isEnemy_Airplane" : "isEnemy";
        Templates::Register({"Prefabs/Em/" + name, shown, tag, [=](SceneObject* parent) {
                                 SceneObject* o = Engine::Get().CreateObject(shown, parent);
                                 o->SetTag(tag);
                                 auto* e = o->AddComponent<TheEnemy>();
                                 e->m_eEnemyType = type;
                                 e->m_iHeart = heart;
                                 e->m_eRoad = Road_4;
                                 return o;
                             }});
    }

    // The Gameplay scene on a level of this shape, difficulty 0 easy, 1 normal, 2 hard.
    void Open(const Shape& shape, int difficulty = 0, uint64_t seed = 1) {
        TheIndexLevelManager::INDEX_WORKD = 0;
        TheIndexLevelManager::INDEX_LEVEL = 1; // not the first level: no tutorial in the way
        TheGameConfig::GAME_DIFFICULT = difficulty;
        Templates::Register({Main_Gameplay::LevelTemplatePath(0, 1), "Level_T", "Untagged", [shape](SceneObject* parent) {
                                 SceneObject* root = Engine::Get().CreateObject("Level_T", parent);
                                 auto* level = root->AddComponent<ThePrefabLevel>();
                                 level->m_iIIIINumOfRoad = shape.roads;
                                 level->m_iIIIINumOfWave = shape.waves;
                                 for (const std::string& k : shape.kinds) {
                                     if (k == "Soldier") level->m_bSoldier = true;
                                     if (k == "Tank_1") level->m_bTank_1 = true;
                                     if (k == "Car_3") level->m_bCar_3 = true;
                                     if (k == "Airplane_1") level->m_bAirplane_1 = true;
                                 }
                                 return root;
                             }});
        RegisterGameplayScene();
        Engine::Get().LoadSceneNow("Gameplay");
        w_.Step();
        Random::Seed(seed);
        battle_ = Main_Gameplay::Instance;
        status_ = TheGameStatus::Instance;
        ASSERT_NE(battle_, nullptr);
        ASSERT_NE(battle_->m_thePrefabLevel, nullptr);
        // One far waypoint per road: the units stay where they are while the battle waits.
        for (auto* road : {&battle_->m_listRoad_1, &battle_->m_listRoad_2, &battle_->m_listRoad_3,
                           &battle_->m_listRoad_4, &battle_->m_listRoad_AirPlane}) {
            SceneObject* p = Engine::Get().CreateObject("Waypoint");
            p->GetTransform().SetPosition({9, 0, 0});
            road->push_back(p);
        }
    }

    // Asks for a wave and lets the half-second wait pass.
    void NextWave() {
        battle_->LoadWave();
        w_.StepSeconds(0.6);
    }

    // The living units of the wave, in the order they were made.
    std::vector<Unit> Units() const {
        std::vector<Unit> out;
        Transform& group = battle_->m_tranGroupEnemy->GetTransform();
        for (int i = 0; i < group.ChildCount(); ++i) {
            SceneObject& o = group.GetChild(i)->GameObject();
            if (!o.ActiveSelf()) continue;
            const TheEnemy* e = o.GetComponent<TheEnemy>();
            out.push_back({o.Name(), e->m_eRoad, e->m_fDelayMove, e->m_iHeart});
        }
        return out;
    }
    // Groups split where the start delays begin again (not for soldiers, who vary their own).
    static std::vector<std::vector<Unit>> Groups(const std::vector<Unit>& units) {
        std::vector<std::vector<Unit>> groups;
        for (const Unit& u : units) {
            if (groups.empty() || u.delay <= groups.back().back().delay) groups.emplace_back();
            groups.back().push_back(u);
        }
        return groups;
    }
    // Every unit of the wave leaves play; the last one asks for the next wave.
    void ClearWave() {
        Transform& group = battle_->m_tranGroupEnemy->GetTransform();
        for (int i = 0; i < group.ChildCount(); ++i) group.GetChild(i)->GameObject().SetActive(false);
        w_.StepSeconds(0.6);
    }
    int Count(const std::string& line) const {
        int n = 0;
        for (const std::string& l : Log::Captured()) n += l.find(line) != std::string::npos;
        return n;
    }

    TestWorld w_;
    storage_test::TestFolder dir_;
    std::unique_ptr<PersistentFolder> folder_;
    Main_Gameplay* battle_ = nullptr;
    TheGameStatus* status_ = nullptr;
};

} // namespace

TEST_F(WaveSpawning, FirstWaveIsSixToTenSoldiersOnTheFirstRoad) {
    int fewest = 100, most = 0;
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        Open({2, 6, {"Soldier", "Tank_1"}}, 0, seed);
        NextWave();
        const std::vector<Unit> units = Units();
        SCOPED_TRACE("seed " + std::to_string(seed));
        // One group: only the first road was taken.
        EXPECT_EQ(battle_->m_thePrefabLevel->m_arrRoadFullCheck, (std::vector<bool>{true, false}));
        fewest = std::min(fewest, static_cast<int>(units.size()));
        most = std::max(most, static_cast<int>(units.size()));
        EXPECT_EQ(battle_->m_iTotalEnemyOnWave, static_cast<int>(units.size()));
        for (size_t k = 0; k < units.size(); ++k) {
            EXPECT_EQ(units[k].name, "Soldier");
            EXPECT_EQ(units[k].road, Road_1);
            // 2 s apart, the first after half a second (each then varied by the unit itself).
            EXPECT_NEAR(units[k].delay, 0.5f + 2.0f * k, 0.1f * (0.5f + 2.0f * k) + 1e-4f);
            EXPECT_EQ(units[k].heart, 140); // 100 + trunc(0.4 x 100) on easy
        }
        EXPECT_EQ(battle_->m_txtWave->Text(), "1 / 6");
        EXPECT_EQ(battle_->m_txtWaveBattle->Text(), "Wave 1");
        EXPECT_TRUE(battle_->m_objBoardWave->ActiveSelf());
    }
    EXPECT_EQ(fewest, 6);
    EXPECT_EQ(most, 10);
}

TEST_F(WaveSpawning, GroupsFillTheRoadsInOrderAndAirplanesFlyTheAirRoad) {
    const struct {
        const char* kind;
        ROAD first, second;
    } cases[] = {{"Tank_1", Road_1, Road_2}, {"Airplane_1", Road_Air, Road_Air}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Open({2, 2, {c.kind}});
        battle_->m_iCurrentWave = 0; // the next wave is the second: two groups on two roads
        NextWave();
        const auto groups = Groups(Units());
        ASSERT_EQ(groups.size(), 2u);
        for (const Unit& u : groups[0]) EXPECT_EQ(u.road, c.first);
        for (const Unit& u : groups[1]) EXPECT_EQ(u.road, c.second);
        for (const auto& g : groups) EXPECT_TRUE(g.size() >= 3 && g.size() <= 5) << g.size();
        // An airplane group takes its road slot all the same; with one airplane kind only, the
        // second group ends up with that same airplane after its redraws.
        EXPECT_EQ(battle_->m_thePrefabLevel->m_arrRoadFullCheck, (std::vector<bool>{true, true}));
        EXPECT_EQ(groups[1][0].name, c.kind);
    }
}

TEST_F(WaveSpawning, HeartsScaleByWaveAndDifficulty) {
    // The template name picks the per-wave step; a name outside the table keeps the last step
    // and gap the controller had.
    Enemy("Tank_1", Tank_1, 300, "Boss");
    const struct {
        const char* kind;
        int difficulty;
        int hearts; // wave index 3
        float gap;
    } cases[] = {
        {"Boss", 1, 756, 1.25f},   // 300 + 40 x 3 = 420; 420 + trunc(0.8 x 420) = 756
        {"Car_3", 1, 819, 3.0f},   // 200 + 85 x 3 = 455; 455 + trunc(0.8 x 455) = 455 + 364
        {"Car_3", 2, 1137, 3.0f},  // 455 + trunc(1.5 x 455) = 455 + 682 = 1137
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " on difficulty " + std::to_string(c.difficulty));
        Open({1, 8, {std::string(c.kind) == "Boss" ? "Tank_1" : c.kind}}, c.difficulty);
        battle_->m_pHesoBlood = 40;
        battle_->m_fTimeDelayMove = 1.25f;
        battle_->m_iCurrentWave = 2;
        NextWave();
        const std::vector<Unit> units = Units();
        ASSERT_GE(units.size(), 3u);
        for (const Unit& u : units) EXPECT_EQ(u.heart, c.hearts);
        EXPECT_FLOAT_EQ(units[1].delay, 0.5f + c.gap);
    }
}

TEST_F(WaveSpawning, FourthGroupWeakensEveryLaterGroupOfTheBattle) {
    // Groups per wave on 4 roads and 8 waves: 1, 1, 2, 2, 3, 3, 4, 4.
    Open({4, 8, {"Tank_1"}});
    const std::vector<int> groupsPerWave{1, 1, 2, 2, 3, 3, 4, 4};
    for (int wave = 0; wave < 8; ++wave) {
        SCOPED_TRACE("wave index " + std::to_string(wave));
        if (wave == 0) NextWave(); else ClearWave();
        ASSERT_EQ(battle_->m_iCurrentWave, wave);
        const auto groups = Groups(Units());
        ASSERT_EQ(static_cast<int>(groups.size()), groupsPerWave[wave]);
        const int d = 300 + 85 * wave;
        const int full = d + static_cast<int>(0.4f * static_cast<float>(d));
        for (size_t g = 0; g < groups.size(); ++g) {
            const bool weak = (wave == 6 && g == 3) || wave == 7;
            const int expected = weak ? static_cast<int>(0.2f * static_cast<float>(full)) : full;
            for (const Unit& u : groups[g]) EXPECT_EQ(u.heart, expected) << "group " << g;
            // Group g walks road g + 1.
            EXPECT_EQ(groups[g][0].road, static_cast<ROAD>(g));
        }
    }
}

TEST_F(WaveSpawning, EnemiesAliveHoldTheNextWaveAndPauseHoldsAPendingStep) {
    Open({1, 4, {"Soldier"}});
    NextWave();
    ASSERT_EQ(battle_->m_iCurrentWave, 0);
    const int alive = battle_->m_iTotalEnemyOnWave;

    // A second request while the wave is fought only refreshes the counter.
    battle_->m_txtWave->SetText("");
    NextWave();
    EXPECT_EQ(battle_->m_iCurrentWave, 0);
    EXPECT_EQ(battle_->m_iTotalEnemyOnWave, alive);
    EXPECT_EQ(battle_->m_txtWave->Text(), "1 / 4");

    ClearWave();
    ASSERT_EQ(battle_->m_iCurrentWave, 1);
    // Cleared while paused: the wave step waits for the game to resume.
    Transform& group = battle_->m_tranGroupEnemy->GetTransform();
    GameTime::SetTimeScale(0.0f);
    for (int i = 0; i < group.ChildCount(); ++i) group.GetChild(i)->GameObject().SetActive(false);
    w_.Step(120);
    EXPECT_EQ(battle_->m_iCurrentWave, 1);
    GameTime::SetTimeScale(1.0f);
    w_.StepSeconds(0.6);
    EXPECT_EQ(battle_->m_iCurrentWave, 2);
}

TEST_F(WaveSpawning, LastWaveHasItsOwnBoard) {
    Open({1, 3, {"Soldier"}});
    battle_->m_iCurrentWave = 1;
    NextWave();
    EXPECT_EQ(battle_->m_txtWaveBattle->Text(), "Last wave");
    EXPECT_EQ(battle_->m_txtWave->Text(), "3 / 3");
}

TEST_F(WaveSpawning, LastWaveBoardIsOnePhraseInEveryLanguage) {
    // Gluing "Last" to a lower-cased "Wave" gives "Letzte welle" and puts Thai words the wrong way
    // round; the board takes the table's whole phrase.
    const std::pair<const char*, const char*> cases[] = {{"German", "Letzte Welle"}, {"Thai", "คลื่นสุดท้าย"}};
    Open({1, 3, {"Soldier"}});
    for (const auto& [language, board] : cases) {
        SCOPED_TRACE(language);
        Localisation::SetLanguageOverride(language);
        Localisation::InitializeLocalisation();
        Transform& group = battle_->m_tranGroupEnemy->GetTransform();
        for (int i = 0; i < group.ChildCount(); ++i) group.GetChild(i)->GameObject().SetActive(false);
        battle_->m_iCurrentWave = 1;
        NextWave();
        EXPECT_EQ(battle_->m_txtWaveBattle->Text(), board);
    }
    Localisation::SetLanguageOverride("English");
}

TEST_F(WaveSpawning, ClearingTheLastWaveWinsOnceAndRecordsTheLevel) {
    Open({1, 2, {"Soldier"}}, 2);
    status_->m_eGamestatus = Playing;
    NextWave();
    ClearWave();
    ASSERT_EQ(battle_->m_iCurrentWave, 1);
    battle_->m_iCurrentHeart = 20;
    // The last unit goes while a start press is also pending: two wave steps, one win.
    battle_->LoadWave();
    ClearWave();
    EXPECT_EQ(status_->m_eGamestatus, Winning);
    EXPECT_EQ(Count("SAVE STAR DONE !"), 2); // stars and marks, once each

    std::vector<int> stars, marks;
    TheLoadXmlManager::LoadStarWorldfromXml(stars, 0);
    TheLoadXmlManager::LoadLabelDiffcuftfromXml(marks, 0);
    ASSERT_EQ(stars.size(), 30u);
    EXPECT_EQ(stars[1], 2);
    EXPECT_EQ(marks[1], 3);
    // The lists the level selection will show again hold the same.
    EXPECT_EQ(CurrentWorldProgress::m_ListStart, stars);
    EXPECT_EQ(CurrentWorldProgress::m_ListLabelDiffcuft, marks);

    w_.StepSeconds(1.1);
    EXPECT_TRUE(status_->m_objWin->ActiveSelf());
}

TEST_F(WaveSpawning, AWinKeepsTheBestStarsAndRecordsTheDifficultyOfTheLastWin) {
    const struct {
        int hearts, difficulty;
        int stars, mark;
    } cases[] = {{26, 0, 3, 1}, {20, 0, 2, 1}, {5, 1, 2, 2}, {26, 2, 3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.hearts) + " hearts, difficulty " + std::to_string(c.difficulty));
        Open({1, 2, {"Soldier"}}, c.difficulty);
        // As the level selection of world 1 left them: level 2 won with 2 stars on hard, level 1 with 1.
        CurrentWorldProgress::m_ListStart = std::vector<int>(30, 0);
        CurrentWorldProgress::m_ListLabelDiffcuft = std::vector<int>(30, 0);
        CurrentWorldProgress::m_iWorld = 0;
        CurrentWorldProgress::m_ListStart[0] = 1;
        CurrentWorldProgress::m_ListStart[1] = 2;
        CurrentWorldProgress::m_ListLabelDiffcuft[1] = 3;
        battle_->m_iCurrentWave = 1;
        battle_->m_iCurrentHeart = c.hearts;
        battle_->Sub_LoadWave();

        std::vector<int> stars, marks;
        TheLoadXmlManager::LoadStarWorldfromXml(stars, 0);
        TheLoadXmlManager::LoadLabelDiffcuftfromXml(marks, 0);
        ASSERT_EQ(stars.size(), 30u);
        EXPECT_EQ(stars[1], c.stars);
        EXPECT_EQ(marks[1], c.mark);
        EXPECT_EQ(stars[0], 1);
    }
}

TEST_F(WaveSpawning, ListsOfAnotherWorldAreNeverWrittenIntoThisWorldsFile) {
    Open({1, 2, {"Soldier"}}, 0);
    // Lists left behind by world 2's level selection; the battle is in world 1.
    CurrentWorldProgress::m_ListStart = std::vector<int>(30, 3);
    CurrentWorldProgress::m_ListLabelDiffcuft = std::vector<int>(30, 3);
    CurrentWorldProgress::m_iWorld = 1;
    battle_->m_iCurrentWave = 1;
    battle_->m_iCurrentHeart = 26;
    battle_->Sub_LoadWave();

    std::vector<int> stars;
    TheLoadXmlManager::LoadStarWorldfromXml(stars, 0);
    ASSERT_EQ(stars.size(), 30u);
    EXPECT_EQ(stars[1], 3);
    EXPECT_EQ(stars[0], 0) << "world 2's values must not reach world 1's file";
    EXPECT_EQ(CurrentWorldProgress::m_iWorld, 0);
}

TEST_F(WaveSpawning, NoHeartsLeftLosesInsteadOfReleasingAWave) {
    Open({1, 4, {"Soldier"}});
    status_->m_eGamestatus = Playing;
    battle_->m_iCurrentHeart = 0;
    battle_->Sub_LoadWave();
    EXPECT_EQ(status_->m_eGamestatus, Losing);
    EXPECT_EQ(battle_->m_iCurrentWave, -1);
    EXPECT_FALSE(folder_->Exists("UserData_1.xml")); // nothing recorded
}

TEST_F(WaveSpawning, ALevelWithoutEnemyKindsRunsThroughToTheWin) {
    Open({1, 3, {}});
    NextWave();
    w_.StepSeconds(2.0);
    EXPECT_EQ(battle_->m_iCurrentWave, 2);
    EXPECT_EQ(status_->m_eGamestatus, Winning);
}
