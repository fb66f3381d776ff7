// The victory panel: the gem reward for the coins left, the stars one by one, the tally, the
// reward stored the moment it is earned and paid once, and the three ways on.
#include <string>

#include "ScreenHarness.h"
#include "battle/TheIndexLevelManager.h"
#include "screens/Screen_Win.h"
#include "wallet/TheBarTop.h"

using namespace platform;

// The table fits one gem for each full 20 coins, with a floor of one. So 39 coins give 39 / 20 = 1
// and 40 give 2, while 0, 19 and the negative count still give 1.
TEST(VictoryScreen, GemRewardForTheCoinsLeft) {
    const struct {
        int coins, gems;
    } cases[] = {{0, 1}, {19, 1}, {20, 1}, {39, 1}, {40, 2}, {59, 2}, {60, 3}, {79, 3}, {100, 5}, {1000, 50}, {-7, 1}};
    for (const auto& c : cases) EXPECT_EQ(Screen_Win::GemReward(c.coins), c.gems) << c.coins << " coins";
}

namespace {

// Opens a battle, sets its counters and ends it as won. The panel wakes only about a second later,
// so win stays null here, and a test must step the world and assign it before calling Star().
struct Won {
    ScreenHarness h;
    Screen_Win* win = nullptr;
    int gemsBefore = 0;

    explicit Won(const char* name, int coins, int hearts) : h(name) {
        EXPECT_TRUE(h.Opened());
        Main_Gameplay* battle = Main_Gameplay::Instance;
        battle->m_iCurrentCoin = coins;
        battle->m_iCurrentHeart = hearts;
        battle->m_iKilled = 27;
        battle->m_iMiss = 3;
        // Read before the battle ends, because the reward goes into the store afterwards; the
        // tests check the difference.
        gemsBefore = h.StoredGems();
        // Earlier sounds are dropped so that the star sounds are counted from the win on.
        h.World().Backend().ClearAudioEvents();
        h.EndBattle(Winning);
    }
    SceneObject& Star(int i) { return *win->m_arrObjStar[i]; }
};

} // namespace

TEST(VictoryScreen, StarsArriveOneByOneAndTheRewardIsStoredAtOnce) {
    Won w("win-stars", 140, 30);
    // The panel comes a second after the win; the reward is in the store from that frame on.
    w.h.World().StepSeconds(0.95);
    EXPECT_EQ(Screen_Win::Instance, nullptr) << "the panel wakes when it is first shown";
    w.h.World().StepSeconds(0.1);
    w.win = Screen_Win::Instance;
    ASSERT_NE(w.win, nullptr);
    // 140 coins / 20 = 7 gems, in the store before the first star shows.
    EXPECT_EQ(w.h.StoredGems(), w.gemsBefore + 7);
    ASSERT_NE(TheBarTop::Instance, nullptr);
    EXPECT_EQ(TheBarTop::Instance->m_txtGem->Text(), std::to_string(w.gemsBefore + 7)) << "the counter follows the store";
    EXPECT_FALSE(Main_Gameplay::Instance->Enabled()) << "the controller stops";
    EXPECT_EQ(w.win->m_txtNameWorld->Text(), "PLACE Green Valley");
    EXPECT_EQ(w.win->m_txtLevel->Text(), "Level 2");
    EXPECT_EQ(w.win->m_txtKilled->Text(), "KILLED: 27");
    EXPECT_EQ(w.win->m_txtMiss->Text(), "MISSED: 3");
    EXPECT_EQ(w.win->m_txtContent_4->Text(), "140 $");

    // Stars at 1.0, 1.4 and 1.8 s after the panel, each with its sound.
    const double times[] = {1.0, 1.4, 1.8};
    // Seconds since the win: 0.95 + 0.1 have been stepped so far. The panel itself came at 1.0,
    // hence the + 1.0 on each star time below.
    double shownAt = 1.05;
    for (int i = 0; i < 3; ++i) {
        // Steps to 0.05 s before the star is due, then 0.1 s across that moment. For the first
        // star that is 1.0 + 1.0 - 1.05 - 0.05 = 0.9, reaching 1.95, and then 2.05.
        w.h.World().StepSeconds(times[i] + 1.0 - shownAt - 0.05);
        EXPECT_FALSE(w.Star(i).ActiveSelf()) << "star " << i << " early";
        w.h.World().StepSeconds(0.1);
        EXPECT_TRUE(w.Star(i).ActiveSelf()) << "star " << i;
        shownAt = times[i] + 1.0 + 0.05;
        EXPECT_EQ(w.h.Sounds("Star"), i + 1);
    }
    // Then the coins run out into gems.
    w.h.World().StepSeconds(0.25);
    // At about 3.1 s the coins already read zero while the gem text is still empty, so the two
    // parts of the tally run one after the other.
    EXPECT_EQ(w.win->m_txtContent_4->Text(), "0 $");
    EXPECT_EQ(w.win->m_txtContent_5->Text(), "");
    w.h.World().StepSeconds(1.0);
    EXPECT_EQ(w.win->m_txtContent_5->Text(), "7");
    EXPECT_EQ(TheBarTop::Instance->m_txtGemAni->Text(), "+ 7");
    EXPECT_EQ(Main_Gameplay::Instance->m_iCurrentCoin, 140) << "the battle's own count is not spent";

    // Asking again pays nothing more.
    w.win->ShowInfo();
    EXPECT_EQ(w.h.StoredGems(), w.gemsBefore + 7);
}

TEST(VictoryScreen, OneStarShowsOnlyTheFirstAndLeavingAtOnceKeepsTheReward) {
    Won w("win-one", 10, 5); // few hearts left: one star
    ASSERT_EQ(Main_Gameplay::Instance->GetStar(), 1);
    w.h.World().StepSeconds(1.05);
    w.win = Screen_Win::Instance;
    ASSERT_NE(w.win, nullptr);
    // 10 / 20 is 0, which the floor raises to 1.
    EXPECT_EQ(w.h.StoredGems(), w.gemsBefore + 1) << "a poor win still pays one gem";
    // This reaches 4.05 s after the win, well past the third star's moment at 2.8 s, so a star
    // still hidden is not merely late.
    w.h.World().StepSeconds(3.0);
    EXPECT_TRUE(w.Star(0).ActiveSelf());
    EXPECT_FALSE(w.Star(1).ActiveSelf());
    EXPECT_FALSE(w.Star(2).ActiveSelf());
}

TEST(VictoryScreen, NoStarsShowNothing) {
    Won w("win-none", 50, 30);
    w.h.World().StepSeconds(1.05);
    Screen_Win* win = Screen_Win::Instance;
    ASSERT_NE(win, nullptr);
    // The panel's own star sequence is stopped first, so that the count below shows whether
    // ShowStar(0) started a routine of its own.
    win->StopAllRoutines();
    win->ShowStar(0);
    EXPECT_EQ(win->RunningRoutineCount(), 0);
    w.h.World().StepSeconds(3.0);
    for (const auto& star : win->m_arrObjStar) EXPECT_FALSE(star->ActiveSelf());
}

TEST(VictoryScreen, ButtonsLeadOnAndTheGemsStay) {
    const struct {
        const char* button;
        const char* scene;
    } cases[] = {{"Button_Restart", "Gameplay"}, {"Button_LevelSelection", "LevelSelection"}, {"Button_Menu", "WorldSelection"}};
    for (const auto& c : cases) {
        // The tap loads another scene, so each button needs a fresh battle. 60 coins make the
        // reward 60 / 20 = 3.
        Won w((std::string("win-") + c.button).c_str(), 60, 30);
        w.h.World().StepSeconds(1.05);
        ASSERT_NE(Screen_Win::Instance, nullptr);
        // At once, before any star or the gem animation.
        ASSERT_TRUE(w.h.Tap(c.button, &Screen_Win::Instance->GameObject())) << c.button;
        EXPECT_EQ(Engine::Get().ActiveSceneName(), c.scene);
        EXPECT_EQ(w.h.StoredGems(), w.gemsBefore + 3) << c.button;
        EXPECT_EQ(TheIndexLevelManager::INDEX_LEVEL, 1) << "the same level";
    }
}

TEST(VictoryScreen, TheBackKeyDoesNotPutThePausePanelOverTheResult) {
    Won w("win-back", 60, 30);
    w.h.World().StepSeconds(1.05);
    RawInput back;
    back.backKeyDown = true;
    // The queued key is taken up by the next step, at a time when the result panel is already
    // showing.
    w.h.World().Backend().QueueInput(back);
    w.h.World().Step();
    EXPECT_FALSE(TheGameStatus::Instance->m_objPause->ActiveSelf());
    EXPECT_EQ(TheGameStatus::Instance->m_eGamestatus, Winning);
}
