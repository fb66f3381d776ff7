// Whole games by taps through the screens that end a battle: a win shows its stars and hands on to
// level selection; a loss bought back with gems goes on to a win; the built-in campaign's gems rise
// by each win's reward.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "ScreenHarness.h"
#include "battle/TheGameConfig.h"
#include "battle/TheIndexLevelManager.h"
#include "platform/render/Camera.h"
#include "screens/Main_LevelSelection.h"
#include "screens/Screen_Lose.h"
#include "screens/Screen_Win.h"
#include "screens/TheButtonLevel.h"
#include "units/towers/TowerPlacement.h"
#include "wallet/TheBarTop.h"

using namespace platform;

namespace {

// A soldier post on every free spot: enough to hold the first levels.
void Defend() {
    // The counter alternates the two posts over the spots: spot 0 leaves a remainder of 0 and gets
    // Soldier_3, spot 1 gets Soldier_2, spot 2 gets Soldier_3 again.
    int i = 0;
    for (SceneObject* spot : Engine::Get().FindAllWithTag("isSoliderPos"))
        TowerPlacement::PlaceTowerOnSpot(spot, i++ % 2 ? Soldier_2 : Soldier_3);
}

// Runs the battle in batches of 30 steps and looks at the status after each batch, so an ending
// can be noticed up to a batch late. The limit counts game time, not wall time. When it runs out,
// the status is returned as it stands, and the caller's comparison with Winning or Losing fails.
GAME_STATUS PlayOut(ScreenHarness& h, double pSeconds) {
    const double until = GameTime::Time() + pSeconds;
    while (GameTime::Time() < until) {
        h.World().Step(30);
        const GAME_STATUS s = TheGameStatus::Instance->m_eGamestatus;
        if (s == Winning || s == Losing) return s;
    }
    return TheGameStatus::Instance->m_eGamestatus;
}

int ActiveStars(const Screen_Win& pWin) {
    int n = 0;
    for (const auto& star : pWin.m_arrObjStar) n += star->ActiveSelf() ? 1 : 0;
    return n;
}

} // namespace

TEST(BattleEndFlow, AWinShowsItsStarsPaysAndHandsOnToLevelSelection) {
    ScreenHarness h("flow-win", 1);
    ASSERT_TRUE(h.Opened());
    h.World().SetDrawing(false);
    ASSERT_TRUE(h.Tap("Button_Skip", Main_Gameplay::Instance->m_objPopupTutorial.Get()));
    Defend();
    ASSERT_TRUE(h.Tap("Button_Start"));
    // Read before the battle is played out, so the later balance can be checked as this amount
    // plus the reward.
    const int gems = h.StoredGems();
    ASSERT_EQ(PlayOut(h, 900), Winning);
    // Stars and reward are taken from the battle itself, before the win panel is looked at; the
    // panel and the stored gems are then held against them.
    const int stars = Main_Gameplay::Instance->GetStar();
    const int reward = Screen_Win::GemReward(Main_Gameplay::Instance->m_iCurrentCoin);

    h.World().StepSeconds(4.2);
    Screen_Win* win = Screen_Win::Instance;
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(ActiveStars(*win), stars);
    EXPECT_EQ(h.StoredGems(), gems + reward);
    EXPECT_EQ(win->m_txtContent_5->Text(), std::to_string(reward));

    ASSERT_TRUE(h.Tap("Button_LevelSelection", &win->GameObject()));
    EXPECT_EQ(Engine::Get().ActiveSceneName(), "LevelSelection");
    h.World().StepSeconds(1.0);
    ASSERT_NE(Main_LevelSelection::Instance, nullptr);
    // Asserted, not just expected, because entry 0 is read next: a list too short ends the test
    // here.
    ASSERT_GE(Main_LevelSelection::m_ListStart.size(), 2u);
    EXPECT_EQ(Main_LevelSelection::m_ListStart[0], stars) << "the level shows the stars just won";
    EXPECT_EQ(TheBarTop::Instance->m_txtGem->Text(), std::to_string(gems + reward));

    // And the next level opens from there.
    TheButtonLevel* next = nullptr;
    // Level buttons count from 1, so the second level has index 2 here but INDEX_LEVEL 1 in the
    // check at the end. Null objects and those inactive in the hierarchy are passed over.
    for (SceneObject* o : Engine::Get().AllObjects())
        if (TheButtonLevel* b = o && o->ActiveInHierarchy() ? o->GetComponent<TheButtonLevel>() : nullptr; b && b->m_iIndexLevel == 2)
            next = b;
    ASSERT_NE(next, nullptr);
    const Vec2 at = Camera::Main()->WorldToScreen(next->GetTransform().Position());
    h.TapScreen(at.x, at.y);
    h.World().StepSeconds(1.0);
    EXPECT_EQ(Engine::Get().ActiveSceneName(), "Gameplay");
    EXPECT_EQ(TheIndexLevelManager::INDEX_LEVEL, 1);
}

TEST(BattleEndFlow, ALossBoughtBackWithGemsGoesOnToAWin) {
    ScreenHarness h("flow-revive", 1);
    ASSERT_TRUE(h.Opened());
    h.World().SetDrawing(false);
    ASSERT_TRUE(h.Tap("Button_Skip", Main_Gameplay::Instance->m_objPopupTutorial.Get()));
    ASSERT_TRUE(h.Tap("Button_Start"));
    ASSERT_EQ(PlayOut(h, 900), Losing) << "no defence";
    const int wave = Main_Gameplay::Instance->m_iCurrentWave;
    // Exactly the price: the purchase must bring the balance to 0, and the reward of the later win
    // is then the whole balance, which the last line checks.
    h.SetGems(TheGameConfig::PRICE_WHEN_BUY_LIFE_AT_GAME_OVER);

    SceneObject* panel = TheGameStatus::Instance->m_objLose.Get();
    ASSERT_TRUE(h.Tap("Button_Revive", panel));
    ASSERT_TRUE(h.Tap("Button_BuyLife", panel));
    EXPECT_EQ(h.StoredGems(), 0);
    h.World().StepSeconds(2.1);
    ASSERT_EQ(TheGameStatus::Instance->m_eGamestatus, Playing);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_TRUE(Main_Gameplay::Instance->Enabled());

    // The player builds now, and the battle runs on from the wave it stood at.
    Defend();
    ASSERT_EQ(PlayOut(h, 1200), Winning);
    EXPECT_GE(Main_Gameplay::Instance->m_iCurrentWave, wave);
    h.World().StepSeconds(1.2);
    EXPECT_EQ(h.StoredGems(), Screen_Win::GemReward(Main_Gameplay::Instance->m_iCurrentCoin));
}

TEST(BattleEndFlow, TheCampaignsGemsRiseByEachWinsReward) {
    // The process id keeps the save folders of test runs going on side by side apart.
    const auto dir = std::filesystem::temp_directory_path() / ("siegeline-endflow-" + std::to_string(::getpid()));
    const std::string cmd = std::string(SIEGELINE_BINARY) + " --headless --autoplay --campaign --seed 3 --battles 3 --save-dir " +
                            dir.string() + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::vector<std::string> lines;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) lines.emplace_back(buf);
    pclose(p);
    std::filesystem::remove_all(dir);
    const std::regex result(R"(result: (win|loss) .*coins=(\d+) gems=(\d+) )");
    // -1 stands for no result read yet, so a win in the first battle is counted but not compared.
    int previous = -1, wins = 0;
    for (const std::string& l : lines) {
        std::smatch m;
        if (!std::regex_search(l, m, result)) continue;
        const int coins = std::stoi(m[2]), gems = std::stoi(m[3]);
        if (m[1] == "win") {
            ++wins;
            if (previous >= 0) EXPECT_EQ(gems, previous + Screen_Win::GemReward(coins)) << l;
        }
        // Kept after a loss as well: the next win is measured from the balance at the end of the
        // battle just before it.
        previous = gems;
    }
    // With two wins, the later one has a result before it, so at least one reward has been
    // compared.
    EXPECT_GE(wins, 2);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("gems=" + std::to_string(previous)), std::string::npos) << lines.back();
}
