// The defeat panel: the revive bought with gems (at the price, one gem short, twice in a row, from
// hearts below zero), the battle that goes on after it, and the ways out.
#include <string>

#include "ScreenHarness.h"
#include "battle/TheGameConfig.h"
#include "screens/Screen_Lose.h"
#include "wallet/TheBarTop.h"

using namespace platform;

namespace {

constexpr int PRICE = TheGameConfig::PRICE_WHEN_BUY_LIFE_AT_GAME_OVER;

// A battle already brought to its defeat: once constructed, the loss has been declared and the
// panel looked up. The tests differ only in the gems and hearts they pass in.
struct Lost {
    ScreenHarness h;
    Screen_Lose* lose = nullptr;
    SceneObject* panel = nullptr;

    Lost(const char* name, int gems, int hearts) : h(name) {
        EXPECT_TRUE(h.Opened());
        h.Tap("Button_Start");
        h.SetGems(gems);
        // Writing the hearts declares nothing by itself; the controller notices zero or less
        // during the steps that follow.
        Main_Gameplay::Instance->m_iCurrentHeart = hearts;
        h.World().Step(2); // the controller's own loss check declares it
        h.World().StepSeconds(1.0); // and the wave step asked for at the start has had its turn
        panel = TheGameStatus::Instance->m_objLose.Get();
        // Without a panel this stays null instead of crashing, and the first test's assertion on
        // it reports the failure.
        lose = panel ? panel->GetComponent<Screen_Lose>() : nullptr;
    }
    // The note is read only if the tap landed, so true means that the button was hit and the offer
    // is open.
    bool OfferRevive() { return h.Tap("Button_Revive", panel) && lose->m_objScreenNote->ActiveSelf(); }
    // True means only that the tap landed, not that anything was paid; callers check the gems for
    // that.
    bool Buy() { return h.Tap("Button_BuyLife", panel); }
};

} // namespace

TEST(DefeatScreen, ALossStopsTheBattleAndOffersTheRevive) {
    Lost l("lose-offer", 30, 0);
    ASSERT_NE(l.lose, nullptr);
    EXPECT_EQ(TheGameStatus::Instance->m_eGamestatus, Losing);
    EXPECT_TRUE(l.panel->ActiveSelf());
    EXPECT_FALSE(Main_Gameplay::Instance->Enabled());
    ASSERT_TRUE(l.OfferRevive());
    EXPECT_EQ(l.lose->_price->Text(), std::to_string(PRICE));
    EXPECT_EQ(l.lose->_closeText->Text(), "Close");
    EXPECT_EQ(l.lose->_noGemsText->Text(), "Not enough gems");

    // The back key closes the offer, then leaves the defeat panel alone: no pause over it.
    for (int press = 0; press < 2; ++press) {
        RawInput back;
        // One press lasts one step. The first finds the note open and closes it; the second finds
        // only the panel, where it must neither close it nor open the pause.
        back.backKeyDown = true;
        l.h.World().Backend().QueueInput(back);
        l.h.World().Step();
    }
    EXPECT_FALSE(l.lose->m_objScreenNote->ActiveSelf());
    EXPECT_TRUE(l.panel->ActiveSelf());
    EXPECT_FALSE(TheGameStatus::Instance->m_objPause->ActiveSelf());
}

TEST(DefeatScreen, ReviveAtThePriceAndOneGemShort) {
    // Exactly the price is enough and leaves 0, one gem less is refused and leaves the balance
    // untouched, and three times the price leaves two.
    const struct {
        int gems;
        bool bought;
    } cases[] = {{PRICE, true}, {PRICE - 1, false}, {PRICE * 3, true}};
    for (const auto& c : cases) {
        Lost l(("lose-price-" + std::to_string(c.gems)).c_str(), c.gems, 0);
        ASSERT_TRUE(l.OfferRevive());
        // The button takes the tap in the refused case too; what opens then is noMoneyPanel.
        ASSERT_TRUE(l.Buy());
        EXPECT_EQ(l.h.StoredGems(), c.bought ? c.gems - PRICE : c.gems) << c.gems;
        EXPECT_EQ(l.lose->noMoneyPanel->ActiveSelf(), !c.bought) << c.gems;
        EXPECT_EQ(TheBarTop::Instance->m_txtGem->Text(), std::to_string(l.h.StoredGems()));
        // The gems go at the tap but the battle resumes later, so the status is read only after
        // the wait. The refused case waits as long, to show that no late revive arrives.
        l.h.World().StepSeconds(2.1);
        EXPECT_EQ(TheGameStatus::Instance->m_eGamestatus, c.bought ? Playing : Losing) << c.gems;
        EXPECT_EQ(Main_Gameplay::Instance->m_iCurrentHeart, c.bought ? TheGameConfig::NUM_LIFE_WHEN_BUY_LIFE : 0);
        EXPECT_EQ(l.panel->ActiveSelf(), !c.bought);
        EXPECT_EQ(Main_Gameplay::Instance->Enabled(), c.bought) << "the controller is back with the hearts";
    }
}

TEST(DefeatScreen, ASecondTapWhileTheReviveIsOnItsWayPaysNothing) {
    Lost l("lose-double", 3 * PRICE, -4); // two enemies got through in the last frame
    ASSERT_TRUE(l.OfferRevive());
    ASSERT_TRUE(l.Buy());
    EXPECT_TRUE(l.lose->RevivePending());
    EXPECT_FALSE(Main_Gameplay::Instance->Enabled()) << "not while the hearts are still at zero";
    // This tap lands while the first revive is pending, so the balance goes from three prices to
    // two and stays there.
    ASSERT_TRUE(l.Buy());
    EXPECT_EQ(l.h.StoredGems(), 2 * PRICE);
    // Drops the sound of the first loss, so the count below covers the wait alone.
    l.h.World().Backend().ClearAudioEvents();
    l.h.World().StepSeconds(2.1);
    EXPECT_EQ(l.h.Sounds("Lose"), 0) << "the loss is not declared again during the wait";
    EXPECT_EQ(Main_Gameplay::Instance->m_iCurrentHeart, TheGameConfig::NUM_LIFE_WHEN_BUY_LIFE) << "from zero, not from the debt";
    EXPECT_EQ(Main_Gameplay::Instance->m_txtCurrentHeart->Text(), std::to_string(TheGameConfig::NUM_LIFE_WHEN_BUY_LIFE));
    EXPECT_EQ(l.h.StoredGems(), 2 * PRICE);
    // A later loss opens the panel again and the revive can be bought again.
    Main_Gameplay::Instance->m_iCurrentHeart = 0;
    // Steps let the controller see the new loss. Buying again, from two prices down to one, shows
    // that the pending state does not outlast its revive.
    l.h.World().Step(2);
    ASSERT_TRUE(l.panel->ActiveSelf());
    ASSERT_TRUE(l.OfferRevive());
    ASSERT_TRUE(l.Buy());
    EXPECT_EQ(l.h.StoredGems(), PRICE);
}

TEST(DefeatScreen, TheVideoButtonOnlyClicksAndTheWaysOutLeadOn) {
    {
        // The inner block ends this battle before the loop builds the next ones, which go through
        // the same static Instance pointers.
        Lost l("lose-video", 30, 0);
        l.h.World().Backend().ClearAudioEvents();
        ASSERT_TRUE(l.h.Tap("Button_Video", l.panel));
        EXPECT_EQ(l.h.Sounds("Click"), 1);
        EXPECT_EQ(l.h.StoredGems(), 30);
        EXPECT_TRUE(l.panel->ActiveSelf());
        EXPECT_EQ(TheGameStatus::Instance->m_eGamestatus, Losing);
    }
    const struct {
        const char* button;
        const char* scene;
    } cases[] = {{"Button_Restart", "Gameplay"}, {"Button_LevelSelection", "LevelSelection"}, {"Button_Menu", "WorldSelection"}};
    for (const auto& c : cases) {
        Lost l((std::string("lose-") + c.button).c_str(), 30, 0);
        ASSERT_TRUE(l.h.Tap(c.button, l.panel->FindChild("Frame"))) << c.button;
        // Read straight after the tap, so the scene change has to be complete by the time Tap
        // returns.
        EXPECT_EQ(Engine::Get().ActiveSceneName(), c.scene);
    }
}
