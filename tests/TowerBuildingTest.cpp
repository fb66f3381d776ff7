// Building, raising and selling towers the way a player does it: taps on build spots, towers, the
// menu's cards and the panels' buttons in the real battle scene of world 1, level 1.
#include <gtest/gtest.h>

#include <string>

#include "BattleHarness.h"
#include "battle/Main_Gameplay.h"
#include "battle/TheGameStatus.h"
#include "effects/ObjectPolling.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "scenes/TowerMenu.h"
#include "units/towers/Main_ChoosingPlayer.h"
#include "platform/core/AppContext.h"
#include "units/towers/Screen_Shop.h"
#include "units/towers/ThePlayer.h"
#include "wallet/TheCoinAndGem.h"

using namespace platform;

namespace {

// Plays tower building in the real battle scene, with helpers that turn a spot, a tower or a
// widget into a tap followed by three frames. Spot, TapOn, TapWidget and Build chain together:
// pick a free place, open the menu on it, tap a card and look for the tower by its position. The
// tests set coins or gems first, go through the menu, panel or gem shop, then read back balances,
// levels and what is still visible. Where a tap cannot reach the case, they call the controller or
// a panel directly.
class TowerBuilding : public ::testing::Test {
protected:
    BattleHarness h{"tower-building"};

    void SetUp() override {
        GameLaunch launch;
        launch.world = 1;
        launch.level = 1;
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can use g()
        // without checking the instance again.
        ASSERT_TRUE(h.Open(launch));
        ASSERT_NE(Main_Gameplay::Instance, nullptr);
        // Put away so that it cannot come between the taps and the map.
        g().m_objPopupTutorial->SetActive(false);
        Log::StartCapture();
    }
    void TearDown() override { Log::StopCapture(); }

    static Main_Gameplay& g() { return *Main_Gameplay::Instance; }
    static TheGameStatus& status() { return *TheGameStatus::Instance; }

    // The free spot nearest the middle of the map, so the menu has room on every side.
    static SceneObject* Spot() {
        SceneObject* best = nullptr;
        for (SceneObject* s : Engine::Get().FindAllWithTag("isSoliderPos")) {
            if (!s->ActiveInHierarchy() || s->IsDestroyPending()) continue;
            // Strictly nearer, so on a tie the first one found stays. A spot that was built on is
            // gone from the search, so the next call gives another place; with none left the
            // result is null.
            if (!best || s->GetTransform().Position().XY().Magnitude() < best->GetTransform().Position().XY().Magnitude())
                best = s;
        }
        return best;
    }
    void TapOn(const SceneObject& o) {
        const Vec3 p = o.GetTransform().Position();
        h.TapMap(p.x, p.y);
        h.World().Step(3);
    }
    // Aims at the widget's centre in screen coordinates, while TapOn works in map coordinates. The
    // ASSERTs end only this helper: the test goes on after a missing or hidden widget, with the
    // failure recorded.
    void TapWidget(const char* path, SceneObject* root) {
        SceneObject* w = root->FindChild(path);
        ASSERT_NE(w, nullptr) << path;
        ASSERT_TRUE(w->ActiveInHierarchy()) << path;
        const Vec2 c = RectTransform::Of(*w).ScreenCenter();
        h.TapScreen(c.x, c.y);
        h.World().Step(3);
    }
    // The game's call takes a change, not a total: going from 50 to 20 adds -30.
    void SetCoins(int coins) { g().AddCoinAndShowOutText(coins - g().m_iCurrentCoin); }
    // Sets the copy in memory and the stored balance alike; the stale-copy test depends on the two
    // being separate.
    void SetGems(int gems) {
        TheCoinAndGem::Instance->GEM_USER = gems;
        TheCoinAndGem::Instance->SaveGemUser(gems);
    }
    static std::string Caption(const char* button) {
        return g().m_objPopupProperties->FindChild(button)->GetComponentInChildren<Label>(true)->Text();
    }
    static Color LevelUpTint() {
        return g().m_objPopupProperties->FindChild("Button_LevelUp")->GetComponent<Image>()->GetColor();
    }

    // Taps the spot and the card of the kind; the tower standing on that place afterwards, or null.
    ThePlayer* Build(SceneObject* spot, const char* card) {
        // Copied before the taps, because a successful build removes the spot.
        const Vec3 at = spot->GetTransform().Position();
        TapOn(*spot);
        EXPECT_TRUE(g().m_objGroupPlayer->ActiveSelf());
        TapWidget(card, g().m_objGroupPlayer.Get());
        // A sold tower stays in the world inactive at its old place, so only an active one counts
        // as built.
        for (SceneObject* t : Engine::Get().FindAllWithTag("isPlayer"))
            if (t->ActiveInHierarchy() && (t->GetTransform().Position() - at).XY().Magnitude() < 1e-4f)
                return t->GetComponent<ThePlayer>();
        return nullptr;
    }
    ThePlayer* BuildWithCoins(int coins, const char* card) {
        SetCoins(coins);
        SceneObject* spot = Spot();
        EXPECT_NE(spot, nullptr);
        return spot ? Build(spot, card) : nullptr;
    }
};

TEST_F(TowerBuilding, ASoldierCardBuildsOnlyWhenTheCoinsReachItsPrice) {
    struct Case {
        int coins;
        bool builds;
        int coinsAfter;
    };
    // The price is 20: with 19 coins nothing is built and 19 remain, with 20 the tower stands and
    // 0 remain. The refusal comes first and leaves its spot free for the second pass.
    for (const Case c : {Case{19, false, 19}, Case{20, true, 0}}) {
        SCOPED_TRACE(c.coins);
        Log::ClearCaptured();
        SetCoins(c.coins);
        SceneObject* spot = Spot();
        ASSERT_NE(spot, nullptr);
        // Tells later whether the spot still exists, which the raw pointer cannot do once the
        // object is destroyed.
        Ref<SceneObject> spotRef(spot);
        // Opens the menu just to read the card. Build taps the same spot again, and the menu has
        // to be open after that too.
        TapOn(*spot);
        SceneObject* card = g().m_objGroupPlayer->FindChild("Card_Soldier_1");
        EXPECT_EQ(card->GetComponentInChildren<Label>(true)->Text(), "20 $");
        EXPECT_EQ(card->GetComponent<Image>()->GetColor() == Color::White(), c.builds) << "greyed when short";

        ThePlayer* tower = Build(spot, "Card_Soldier_1");
        EXPECT_EQ(tower != nullptr, c.builds);
        EXPECT_EQ(g().m_iCurrentCoin, c.coinsAfter);
        EXPECT_EQ(g().m_txtCurrentCoin->Text(), std::to_string(c.coinsAfter));
        EXPECT_EQ(bool(spotRef), !c.builds) << "a built spot is gone";
        if (c.builds) {
            EXPECT_TRUE(Log::CapturedContains("Instantiated Soldier_1"));
            EXPECT_FALSE(g().m_objGroupPlayer->ActiveSelf());
            EXPECT_FALSE(g().m_objCircle->ActiveSelf());
        } else {
            EXPECT_TRUE(Log::CapturedContains("Not enough coins to buy: Soldier_1"));
            EXPECT_TRUE(g().m_objGroupPlayer->ActiveSelf()) << "the menu stays open";
        }
    }
}

TEST_F(TowerBuilding, ACanonPanelShowsItsPricesAndSellingGivesTheSpotBack) {
    // 50 is the whole price, so the purse is empty and the 25 coins from the sale can be read off
    // directly.
    ThePlayer* canon = BuildWithCoins(50, "Card_Canon");
    ASSERT_NE(canon, nullptr);
    EXPECT_EQ(g().m_iCurrentCoin, 0);
    const Vec3 at = canon->GetTransform().Position();

    TapOn(canon->GameObject());
    ASSERT_TRUE(g().m_objPopupProperties->ActiveSelf());
    EXPECT_EQ(Caption("Button_Sell"), "25 $");
    EXPECT_EQ(Caption("Button_LevelUp"), "5 $");
    EXPECT_EQ(g().m_txtPropertieNamePlayer->Text(), canon->m_strNamePlayer);
    SceneObject* marker = ObjectPolling::Instance->m_preProperties.Get();
    ASSERT_TRUE(marker->ActiveSelf());
    // The lossy scale includes the scales of the circle's parents, so the marker is measured
    // against the circle's size in the world.
    EXPECT_FLOAT_EQ(marker->GetTransform().GetChild(0)->LocalScale().x,
                    0.8f * canon->GameObject().FindChild("Circle")->GetTransform().LossyScale().x);

    TapWidget("Button_Sell", g().m_objPopupProperties.Get());
    EXPECT_EQ(g().m_iCurrentCoin, 25);
    // Selling hides the tower rather than destroying it at once, so the pointer can still be read
    // here.
    EXPECT_FALSE(canon->GameObject().ActiveSelf());
    EXPECT_FALSE(g().m_objPopupProperties->ActiveSelf());
    EXPECT_FALSE(marker->ActiveSelf());

    // The new spot stands where the tower stood, and builds again.
    SceneObject* spot = Spot();
    ASSERT_NE(spot, nullptr);
    EXPECT_LT((spot->GetTransform().Position() - at).XY().Magnitude(), 1e-4f);
    EXPECT_NE(Build(spot, "Card_Soldier_1"), nullptr);
    EXPECT_EQ(g().m_iCurrentCoin, 5);
}

TEST_F(TowerBuilding, ShortCoinsOpenTheGemShopWhichFreezesTheBattleAndRaisesTheTower) {
    // 24 less the price of 20 leaves 4, one coin short of the 5 a level costs, which is what leads
    // to the gem shop.
    ThePlayer* tower = BuildWithCoins(24, "Card_Soldier_1");
    ASSERT_NE(tower, nullptr);
    ASSERT_EQ(g().m_iCurrentCoin, 4);
    // The battle has to be running first, or there would be no Playing state for the shop to
    // interrupt and hand back.
    status().SetButton(status().m_buStartGame.Get());
    ASSERT_EQ(status().m_eGamestatus, Playing);

    SceneObject* shop = status().m_objShop.Get();
    Screen_Shop* screen = shop->GetComponent<Screen_Shop>();
    ASSERT_NE(screen, nullptr);
    SetGems(0);
    TapOn(tower->GameObject());
    TapWidget("Button_LevelUp", g().m_objPopupProperties.Get());
    ASSERT_TRUE(shop->ActiveSelf());
    EXPECT_TRUE(screen->m_bUpgrade);
    EXPECT_EQ(screen->m_txtButGem->Text(), "1");
    EXPECT_EQ(status().m_eGamestatus, WaittingUser);
    EXPECT_TRUE(Main_Gameplay::m_bShowPopUp);
    EXPECT_EQ(tower->m_eLevel, Level_1);

    // No gems: the buy button does nothing and the panel stays; closing hands the battle back.
    TapWidget("Frame/Button_Buy", shop);
    EXPECT_TRUE(shop->ActiveSelf());
    EXPECT_EQ(tower->m_eLevel, Level_1);
    TapWidget("Frame/Button_Close", shop);
    EXPECT_FALSE(shop->ActiveSelf());
    EXPECT_EQ(status().m_eGamestatus, Playing);
    EXPECT_FALSE(Main_Gameplay::m_bShowPopUp);

    SetGems(3);
    TapOn(tower->GameObject());
    TapWidget("Button_LevelUp", g().m_objPopupProperties.Get());
    ASSERT_TRUE(shop->ActiveSelf());
    TapWidget("Frame/Button_Buy", shop);
    EXPECT_EQ(tower->m_eLevel, Level_2);
    EXPECT_EQ(tower->m_iDamBullet, ThePlayer::DamageOf(Soldier_1, Level_2));
    // One gem pays for the whole level, 3 down to 2, and the 4 coins are left alone.
    EXPECT_EQ(TheCoinAndGem::Instance->GEM_USER, 2);
    EXPECT_EQ(TheCoinAndGem::Instance->GetGemUser(), 2) << "the payment is stored";
    EXPECT_EQ(g().m_iCurrentCoin, 4);
    EXPECT_FALSE(shop->ActiveSelf());
    EXPECT_EQ(status().m_eGamestatus, Playing);
}

TEST_F(TowerBuilding, TheLastLevelUpGreysTheButtonAndFurtherPressesChangeNothing) {
    ThePlayer* tower = BuildWithCoins(20, "Card_Soldier_1");
    ASSERT_NE(tower, nullptr);
    // Written directly to skip five paid levels; SetLevelForPlayer has to follow, since the
    // assignment alone changes nothing but this field.
    tower->m_eLevel = Level_6;
    tower->SetLevelForPlayer();
    SetCoins(100);
    TapOn(tower->GameObject());
    EXPECT_EQ(LevelUpTint(), Color::White());

    TapWidget("Button_LevelUp", g().m_objPopupProperties.Get());
    EXPECT_EQ(tower->m_eLevel, Level_7);
    EXPECT_EQ(g().m_iCurrentCoin, 95);
    EXPECT_EQ(LevelUpTint(), (Color{0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_FLOAT_EQ(g().m_imaPropertieBarDam->FillAmount(), tower->m_iDamBullet / 500.0f);

    // The 95 coins would easily cover another 5, so it is the level and not the purse that stops
    // this press. The shop must stay shut as well.
    TapWidget("Button_LevelUp", g().m_objPopupProperties.Get());
    EXPECT_EQ(tower->m_eLevel, Level_7);
    EXPECT_EQ(g().m_iCurrentCoin, 95);
    EXPECT_FALSE(status().m_objShop->ActiveSelf());

    // Reopened at Level_7 the button is grey from the start; another tower's panel is white again.
    TapOn(tower->GameObject());
    EXPECT_EQ(LevelUpTint(), (Color{0.5f, 0.5f, 0.5f, 1.0f}));
}

TEST_F(TowerBuilding, TheDamageBarShowsDamageOutOfFiveHundred) {
    ThePlayer* tower = BuildWithCoins(20, "Card_Soldier_1");
    ASSERT_NE(tower, nullptr);
    // Set before the tap, because the tap opens the panel that shows it: 390 / 500 = 0.78.
    tower->m_iDamBullet = 390;
    TapOn(tower->GameObject());
    EXPECT_FLOAT_EQ(g().m_imaPropertieBarDam->FillAmount(), 0.78f);
}

TEST_F(TowerBuilding, NothingIsPaidTwiceOrForNothing) {
    // A sold tower stays selected: selling it again must neither pay nor leave a second spot.
    ThePlayer* tower = BuildWithCoins(50, "Card_Canon");
    ASSERT_NE(tower, nullptr);
    TapOn(tower->GameObject());
    // Called directly because the first sale closes the panel, and its button can no longer be
    // tapped for the second.
    g().PlayerProperities_Sell();
    g().PlayerProperities_Sell();
    h.World().Step(2);
    EXPECT_EQ(g().m_iCurrentCoin, 25);
    // The sold tower keeps its position, so it still marks the place; a second sale that went
    // through would leave two spots there.
    int spotsThere = 0;
    for (SceneObject* s : Engine::Get().FindAllWithTag("isSoliderPos"))
        if ((s->GetTransform().Position() - tower->GetTransform().Position()).XY().Magnitude() < 1e-4f) ++spotsThere;
    EXPECT_EQ(spotsThere, 1);

    // Gems bought for a tower that reached Level_7 meanwhile (the level-up skill) are not taken.
    ThePlayer* other = BuildWithCoins(24, "Card_Soldier_1");
    ASSERT_NE(other, nullptr);
    SetGems(5);
    TapOn(other->GameObject());
    TapWidget("Button_LevelUp", g().m_objPopupProperties.Get());
    ASSERT_TRUE(status().m_objShop->ActiveSelf());
    // The level changes while the shop is already open, so the purchase has to look at it again
    // when the button is pressed. All 5 gems must remain.
    other->m_eLevel = Level_7;
    TapWidget("Frame/Button_Buy", status().m_objShop.Get());
    EXPECT_EQ(other->m_eLevel, Level_7);
    EXPECT_EQ(TheCoinAndGem::Instance->GEM_USER, 5);
}

TEST_F(TowerBuilding, TheGemShopPaysFromTheStoredBalanceNotAStaleCopy) {
    ThePlayer* tower = BuildWithCoins(24, "Card_Soldier_1");
    ASSERT_NE(tower, nullptr);
    SetGems(0);
    // A write straight to the store (the money cheat) leaves the in-memory copy at 0.
    AppContext::Prefs()->SetInt("GemUser", 500);
    TapOn(tower->GameObject());
    TapWidget("Button_LevelUp", g().m_objPopupProperties.Get());
    ASSERT_TRUE(status().m_objShop->ActiveSelf());
    TapWidget("Frame/Button_Buy", status().m_objShop.Get());
    EXPECT_EQ(tower->m_eLevel, Level_2);
    // Going by the 0 in memory, the purchase would be refused. Paid from the store it is 500 - 1 =
    // 499, and the copy in memory has to catch up.
    EXPECT_EQ(TheCoinAndGem::Instance->GetGemUser(), 499);
    EXPECT_EQ(TheCoinAndGem::Instance->GEM_USER, 499);
}

TEST_F(TowerBuilding, TheMenuClosesByItselfAndTakesTheMarkerAlong) {
    TapOn(*Spot());
    ASSERT_TRUE(g().m_objGroupPlayer->ActiveSelf());
    ASSERT_TRUE(g().m_objCircle->ActiveSelf());
    // The extra 0.2 s is 12 frames of slack at 1/60 s, and nothing is tapped meanwhile, so only
    // the menu's own timer can close it.
    h.World().StepSeconds(TOWER_MENU_LIFE + 0.2);
    EXPECT_FALSE(g().m_objGroupPlayer->ActiveSelf());
    EXPECT_FALSE(g().m_objCircle->ActiveSelf());
    EXPECT_FALSE(g().m_bShowHanger);
}

TEST_F(TowerBuilding, TheSecondPanelRaisesAndSellsItsOwnTower) {
    ThePlayer* a = BuildWithCoins(20, "Card_Soldier_1");
    ThePlayer* b = BuildWithCoins(20, "Card_Soldier_1");
    ASSERT_TRUE(a && b);
    TapOn(a->GameObject()); // the controller's selection is a
    SceneObject* panelObject = Engine::Get().CreateObject("SecondPanel");
    auto* panel = panelObject->AddComponent<Main_ChoosingPlayer>();
    // The panel is tied to b while the controller has a selected, so a purchase or sale that went
    // by the controller's selection would hit the wrong tower. Both fields are set before the
    // panel's first frame.
    panel->m_objPlayer = &b->GameObject();
    panel->m_objPlayerPos = g().m_objPlayerPos;
    h.World().Step();

    // Bu_LevelUp is given the price: 5 against 3 coins falls short and opens the shop, while 7
    // against 7 further down is just enough and leaves 0.
    SetCoins(3);
    SetGems(1);
    panel->Bu_LevelUp(5);
    ASSERT_TRUE(status().m_objShop->ActiveSelf());
    TapWidget("Frame/Button_Buy", status().m_objShop.Get());
    EXPECT_EQ(b->m_eLevel, Level_2) << "the gems raise the panel's tower";
    EXPECT_EQ(a->m_eLevel, Level_1);

    SetCoins(7);
    panel->Bu_LevelUp(7);
    EXPECT_EQ(b->m_eLevel, Level_3);
    EXPECT_EQ(g().m_iCurrentCoin, 0);
    panel->Bu_Sell();
    panel->Bu_Sell();
    // Half of the 20 coins paid for the tower, once. The gem and the 7 coins spent on raising it
    // do not count, and a second payment would make it 20.
    EXPECT_EQ(g().m_iCurrentCoin, 10);
    EXPECT_FALSE(b->GameObject().ActiveSelf());
    EXPECT_FALSE(panelObject->ActiveSelf());
}

} // namespace
