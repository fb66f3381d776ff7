// Whole battles on the headless backend: a scripted defence built with the placement hook must win
// the first level, and the win must reach the progress file.
#include <string>

#include "BattleHarness.h"
#include "battle/Main_Gameplay.h"
#include "battle/TheGameStatus.h"
#include "levels/TheLoadXmlManager.h"
#include "platform/core/SceneObject.h"
#include "units/towers/TowerPlacement.h"

using namespace platform;

namespace {

// Runs until the battle is won or lost, or `seconds` of game time pass.
GAME_STATUS PlayOut(BattleHarness& h, double seconds) {
    double until = GameTime::Time() + seconds;
    while (GameTime::Time() < until) {
        h.World().Step(60);
        GAME_STATUS s = TheGameStatus::Instance->m_eGamestatus;
        if (s == Winning || s == Losing) {
            h.World().StepSeconds(1.5); // the win routine and the progress write
            return s;
        }
    }
    return TheGameStatus::Instance->m_eGamestatus;
}

} // namespace

TEST(WholeBattle, AScriptedDefenceWinsTheFirstLevelAndTheStarsAreStored) {
    BattleHarness h("win");
    GameLaunch launch;
    launch.world = 1;
    launch.level = 1;
    launch.difficulty = "easy";
    ASSERT_TRUE(h.Open(launch));
    ASSERT_NE(Main_Gameplay::Instance, nullptr);

    // A soldier post on every spot of the level.
    int towers = 0;
    for (SceneObject* spot : Engine::Get().FindAllWithTag("isSoliderPos"))
        if (TowerPlacement::PlaceTowerOnSpot(spot, towers % 2 ? Soldier_2 : Soldier_3)) ++towers;
    ASSERT_GE(towers, 5);

    Main_Gameplay::Instance->m_objPopupTutorial->SetActive(false);
    TheGameStatus::Instance->SetButton(TheGameStatus::Instance->m_buStartGame.Get());
    ASSERT_EQ(TheGameStatus::Instance->m_eGamestatus, Playing);

    ASSERT_EQ(PlayOut(h, 600), Winning);
    EXPECT_GT(Main_Gameplay::Instance->m_iKilled, 20);
    int stars = Main_Gameplay::Instance->GetStar();
    EXPECT_GE(stars, 1);

    std::vector<int> stored, marks;
    TheLoadXmlManager::LoadStarWorldfromXml(stored, 0);
    TheLoadXmlManager::LoadLabelDiffcuftfromXml(marks, 0);
    ASSERT_GE(stored.size(), 1u);
    EXPECT_EQ(stored[0], stars);
    EXPECT_EQ(marks[0], 1) << "won on easy";
}

TEST(WholeBattle, AnUndefendedLevelIsLost) {
    BattleHarness h("loss");
    GameLaunch launch;
    launch.world = 1;
    launch.level = 3;
    launch.difficulty = "hard";
    ASSERT_TRUE(h.Open(launch));
    TheGameStatus::Instance->SetButton(TheGameStatus::Instance->m_buStartGame.Get());
    ASSERT_EQ(PlayOut(h, 900), Losing);
    EXPECT_EQ(Main_Gameplay::Instance->m_iCurrentHeart, 0);
    EXPECT_GT(Main_Gameplay::Instance->m_iMiss, 0);
}
