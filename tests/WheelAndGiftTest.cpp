// The daily gift and the wheel of gems on the real top bar and popups: what they take, what they
// pay and when, and that no tap, close or scene change loses or doubles a gem.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "StorageTestFolder.h"
#include "TestWorld.h"
#include "battle/ThePriceConfig.h"
#include "localisation/Localisation.h"
#include "platform/core/AppContext.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/Resources.h"
#include "platform/ui/Image.h"
#include "scenes/DailyGiftPopup.h"
#include "scenes/TopBar.h"
#include "wallet/Screen_DailyGift.h"
#include "wallet/Screen_Spin.h"
#include "wallet/TheBarTop.h"
#include "wallet/TheCoinAndGem.h"

using namespace platform;

namespace {

// The spin tests that begin with 10 gems need a price of at most 10, or their spin would not
// start.
constexpr int kPrice = ThePriceConfig::PRICE_GEM_TO_SPIN_THE_WHEEL;

// Puts the top bar on a store holding 20 gems. The store and context must be ready before the
// scene objects are made, as those read the balance while they start up.
class WalletScreensTest : public ::testing::Test {
protected:
    WalletScreensTest() : prefs_(folder_ / "prefs.txt") {
        Log::SetStderr(false);
        Resources::SetRoot(SIEGELINE_SOURCE_ASSET_DIR);
        prefs_.SetInt("FirstTime", 1);
        prefs_.SetInt("GemUser", 20);
        AppContext::Set(nullptr, &prefs_, &w.Backend());
        Localisation::CurrentLanguage = LanguageId::English;
        Localisation::LoadLanguage();
        Engine::Get().CreateObject("PlayerStore")->AddComponent<TheCoinAndGem>();
        bar_ = AddTopBarToScene(TopBarLayout{});
        w.Step();
        Log::StartCapture();
    }
    // Runs before the members are destroyed, so the context lets go of its raw pointer to prefs_
    // while that store still exists.
    ~WalletScreensTest() override {
        Log::StopCapture();
        AppContext::Set(nullptr, nullptr, nullptr);
        Log::SetStderr(true);
    }
    // The default of -1 keeps a missing entry apart from a real balance of 0.
    int Stored() const { return prefs_.GetInt("GemUser", -1); }
    // The store as a fresh read from disk sees it: what survives the app being closed.
    int OnDisk() const {
        // A second store on the same path shares no memory with prefs_, so it sees only what was
        // really saved.
        KeyValueStore disk(prefs_.FilePath());
        disk.Load();
        return disk.GetInt("GemUser", -1);
    }

    TestWorld w;
    // Must stay declared before prefs_: members are built in this order, and the path of prefs_
    // comes from the folder.
    storage_test::TestFolder folder_;
    KeyValueStore prefs_;
    TheBarTop* bar_ = nullptr;
};

// ---- the daily gift ----

class DailyGiftTest : public WalletScreensTest {
protected:
    DailyGiftTest() {
        popup_ = AddDailyGiftPopup();
        popup_.root->SetActive(true);
        w.Step();
    }
    Screen_DailyGift& Gift() { return *popup_.screen; }
    DailyGiftPopup popup_;
};

TEST_F(DailyGiftTest, ATapHighlightsStoresAtOnceAndClosesAfterTheAnimation) {
    Gift().M_bButton2->Click();
    // The gift is drawn at random, so the later checks work from the amount actually won.
    const int won = Stored() - 20;
    EXPECT_TRUE(won == 5 || won == 10 || won == 15) << won;
    EXPECT_EQ(OnDisk(), 20 + won) << "stored at the tap, not after the message";
    EXPECT_EQ(TheCoinAndGem::Instance->GEM_USER, 20 + won);
    EXPECT_FLOAT_EQ(Gift().M_bButton2->GetTransform().LocalScale().x, 1.1f);
    EXPECT_FLOAT_EQ(Gift().M_bButton1->GetTransform().LocalScale().x, 0.9f);
    EXPECT_FLOAT_EQ(Gift().M_bButton3->GameObject().GetComponent<Image>()->GetColor().r, 0.5f);
    EXPECT_TRUE(Gift().m_objMess->ActiveSelf());
    EXPECT_EQ(Gift().rewardText->Text(), "You get " + std::to_string(won) + " GEMS");

    // The counter counts it in after the message, then the popup closes by itself.
    EXPECT_EQ(bar_->m_txtGem->Text(), "20");
    // The label lags behind the store on purpose: it still reads 20 right after the tap and has
    // caught up by 1.55 s. The popup is still open then and gone by 3.55 s.
    w.StepSeconds(1.55);
    EXPECT_EQ(bar_->m_txtGem->Text(), std::to_string(20 + won));
    EXPECT_EQ(bar_->m_txtGemAni->Text(), "+ " + std::to_string(won));
    EXPECT_TRUE(popup_.root->ActiveSelf());
    w.StepSeconds(2.0);
    EXPECT_FALSE(popup_.root->ActiveSelf());
}

TEST_F(DailyGiftTest, TwoQuickTapsGiveOneGift) {
    Gift().M_bButton1->Click();
    const int once = Stored();
    const std::string message = Gift().rewardText->Text();
    Gift().M_bButton3->Click();
    // Longer than the whole message and closing sequence, so a second payment made by a delayed
    // step would show as well.
    w.StepSeconds(4);
    EXPECT_EQ(Stored(), once);
    EXPECT_EQ(Gift().rewardText->Text(), message);
    // The second tap still moves the highlight.
    EXPECT_FLOAT_EQ(Gift().M_bButton3->GetTransform().LocalScale().x, 1.1f);
}

TEST_F(DailyGiftTest, TheGiftAddsToTheStoreNotToAStaleCopy) {
    prefs_.SetInt("GemUser", 500); // the money cheat writes the store directly
    Gift().M_bButton1->Click();
    // 505 is 500 plus the smallest gift. Adding to the 20 gems read at the start would leave at
    // most 35.
    EXPECT_GE(Stored(), 505);
}

TEST_F(DailyGiftTest, LeavingBeforeTheCounterMovesStillShowsTheGift) {
    Gift().M_bButton1->Click();
    // Closing cuts off the wait before the count-in, so the label has to be brought up to date on
    // the way out.
    popup_.root->SetActive(false);
    EXPECT_EQ(bar_->m_txtGem->Text(), std::to_string(Stored()));
}

TEST(DailyGiftAmounts, EveryDrawIsOneOfTheThreeGifts) {
    std::set<int> seen;
    // Comparing sets checks both directions: no draw gives another amount, and each of the three
    // amounts can be won.
    for (int r = 1; r <= 3; ++r) seen.insert(Screen_DailyGift::GiftForDraw(r));
    EXPECT_EQ(seen, (std::set<int>{5, 10, 15}));
}

// ---- the wheel ----

class WheelTest : public WalletScreensTest {
protected:
    // Opens the wheel through the bar's own button, then runs a frame before the tests use it.
    WheelTest() {
        bar_->m_buSpine->Click();
        w.Step();
        spin_ = bar_->m_objScreenSpin->GetComponent<Screen_Spin>();
    }
    float WheelAngle() const { return spin_->m_objSpine->GetTransform().LocalRotation(); }
    // A spin that stops at `angle` on its next frame.
    void StopAt(float angle) {
        // With m_pSpine at 0 the frame turns the wheel by nothing, so the angle stays as given.
        // One frame takes 0.3 / 60 = 0.005 from m_pNewTime, which drops 0.001 below zero and ends
        // the spin. ButtonSpin is bypassed, so no price is taken.
        spin_->m_objSpine->GetTransform().SetLocalRotation(angle);
        spin_->m_pNewTime = 0.001f;
        spin_->m_pSpine = 0;
        spin_->m_bSpinning = true;
        w.Step();
    }
    Screen_Spin* spin_ = nullptr;
};

TEST_F(WheelTest, OpeningWritesTheCaptionsAndRegistersWithTheBar) {
    EXPECT_EQ(spin_->titleSpinText->Text(), Localisation::GetString("Spin the wheel"));
    EXPECT_EQ(spin_->m_txtTextOnButtonSpin->Text(), Localisation::GetString("Spin With") + " " + std::to_string(kPrice));
    EXPECT_EQ(spin_->m_txtTrack5->Text(), "50 " + Localisation::GetString("GEMS"));
    EXPECT_EQ(spin_->m_txtTrack2->Text(), Localisation::GetString("Good Luck"));
    const float a = WheelAngle();
    // The angle equals its own floor only when it is a whole number of degrees.
    EXPECT_EQ(a, std::floor(a));
    EXPECT_TRUE(a >= 0 && a < 360);
    EXPECT_EQ(bar_->m_listShowingPopup.size(), 1u);
}

// One gem short leaves both wheel and balance alone; exactly the price is enough and leaves 0.
TEST_F(WheelTest, PriceBoundary) {
    prefs_.SetInt("GemUser", kPrice - 1);
    spin_->ButtonSpin();
    EXPECT_FALSE(spin_->m_bSpinning);
    EXPECT_EQ(Stored(), kPrice - 1);

    prefs_.SetInt("GemUser", kPrice);
    spin_->ButtonSpin();
    EXPECT_TRUE(spin_->m_bSpinning);
    EXPECT_EQ(OnDisk(), 0);
    EXPECT_EQ(bar_->m_txtGemAni->Text(), "- " + std::to_string(kPrice));
    // A press while it turns is ignored.
    spin_->ButtonSpin();
    EXPECT_EQ(Stored(), 0);
}

TEST_F(WheelTest, EverySectorEdgeStopsInOneSectorAndPaysItOnce) {
    // Eight sectors of 45 degrees, each owning its lower edge: 44.9 is still sector 1, and 45 is
    // already sector 2. Angles outside one turn are folded in first, so -45 becomes 315 in sector
    // 8, and 720 + 100 becomes 100 in sector 3.
    struct Case {
        float angle;
        int sector;
        int gems;
    } cases[] = {
        {0, 1, 2},         {44.9f, 1, 2},   {45, 2, 0},         {89.99f, 2, 0},   {90, 3, 10},
        {135, 4, 15},      {179.99f, 4, 15}, {180, 5, 50},      {224.99f, 5, 50}, {225, 6, 0},
        {270, 7, 0},       {315, 8, 0},     {359.999f, 8, 0},   {360, 1, 2},      {-0.00001f, 1, 2},
        {-45, 8, 0},       {-315, 2, 0},    {720 + 100, 3, 10}, {-1e-30f, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        // Adding 360 to a tiny negative angle such as -0.00001 rounds to exactly 360 in a float.
        // That result must become 0, or it would lie past the last sector.
        const float a = Screen_Spin::NormaliseAngle(c.angle);
        EXPECT_TRUE(a >= 0 && a < 360) << a;
        EXPECT_EQ(Screen_Spin::SectorOf(c.angle), c.sector);

        prefs_.SetInt("GemUser", 100);
        StopAt(c.angle);
        EXPECT_FALSE(spin_->m_bSpinning);
        EXPECT_TRUE(spin_->m_fAngle >= 0 && spin_->m_fAngle < 360);
        EXPECT_TRUE(Log::CapturedContains("Gift " + std::to_string(c.sector)));
        EXPECT_FLOAT_EQ(spin_->m_arrTrack[c.sector - 1]->GetTransform().LocalScale().x, 1.3f);
        EXPECT_EQ(Stored(), 100 + c.gems) << "stored at the stop";
        // Time for any delayed step to run, so a second payment would be seen.
        w.StepSeconds(1.1);
        EXPECT_EQ(Stored(), 100 + c.gems) << "and only then";
        if (c.gems > 0) {
            EXPECT_EQ(bar_->m_txtGemAni->Text(), "+ " + std::to_string(c.gems));
        }
        spin_->ResetTrack();
        // Several cases share a sector, so an old "Gift 1" line could otherwise satisfy a later
        // case.
        Log::ClearCaptured();
    }
}

TEST_F(WheelTest, SpinSlowsToAStopOverItsTime) {
    prefs_.SetInt("GemUser", 10);
    spin_->ButtonSpin();
    // Set after the press, so that these values replace the ones the press chose.
    spin_->m_pNewTime = 5;
    spin_->m_pSpine = 4;
    const float start = WheelAngle();
    w.Step();
    // The wheel turns towards smaller angles, hence start minus now; normalising covers a pass
    // through zero.
    const float turned = Screen_Spin::NormaliseAngle(start - WheelAngle());
    // Each frame first takes 0.3 / 60 = 0.005 off the time, then turns by what is left times
    // m_pSpine: 4.995 x 4 = 19.98.
    EXPECT_NEAR(turned, (5 - 0.3f / 60) * 4, 1e-3); // about 19.98 degrees
    int frames = 1;
    // About 5 / 0.005 = 1000 frames are expected; the limit keeps a wheel that never stops from
    // hanging the test.
    while (spin_->m_bSpinning && frames < 2000) {
        w.Step();
        ++frames;
    }
    EXPECT_NEAR(frames / 60.0, 5 / 0.3, 0.05);
    const int sector = Screen_Spin::SectorOf(spin_->m_fAngle);
    EXPECT_EQ(Stored(), 10 - kPrice + Screen_Spin::GemsOfSector(sector));
}

TEST_F(WheelTest, ClosingMidSpinSettlesThePaidSpin) {
    prefs_.SetInt("GemUser", 10);
    spin_->ButtonSpin();
    spin_->m_pNewTime = 3;
    spin_->m_pSpine = 3;
    // 3 / 0.3 gives a spin of 10 s, so after 2 s it is far from its end.
    w.StepSeconds(2);
    ASSERT_TRUE(spin_->m_bSpinning);

    // Where the frames would have stopped it.
    float angle = WheelAngle(), t = spin_->m_pNewTime;
    // Repeats the wheel's frame step in the same order: time first, then the turn, then the stop
    // check. The last turn, made with t at or just below zero, therefore counts too. Using float
    // like the wheel keeps the rounding alike.
    while (true) {
        t -= 0.3f / 60;
        angle = Screen_Spin::NormaliseAngle(angle - t * 3);
        if (t <= 0) break;
    }
    const int prize = Screen_Spin::GemsOfSector(Screen_Spin::SectorOf(angle));

    // No frame is stepped after this, so the stop, the payment and the label must all be done
    // within the closing call.
    bar_->m_objScreenSpin->SetActive(false);
    EXPECT_FALSE(spin_->m_bSpinning);
    EXPECT_FLOAT_EQ(spin_->m_fAngle, angle);
    EXPECT_EQ(OnDisk(), 10 - kPrice + prize);
    EXPECT_EQ(bar_->m_txtGem->Text(), std::to_string(Stored()));
    EXPECT_TRUE(bar_->m_listShowingPopup.empty());

    // Reopened: idle, and nothing is paid twice.
    bar_->m_objScreenSpin->SetActive(true);
    w.StepSeconds(2);
    EXPECT_FALSE(spin_->m_bSpinning);
    EXPECT_EQ(Stored(), 10 - kPrice + prize);
}

TEST_F(WheelTest, ThePopupListOnlyLosesWhatThePopupAdded) {
    SceneObject& popup = *bar_->m_objScreenSpin;
    popup.SetActive(false);
    popup.SetActive(true);
    popup.SetActive(false);
    EXPECT_TRUE(bar_->m_listShowingPopup.empty());
    // Another popup's entry stays when the wheel, closed already, is closed again.
    bar_->m_listShowingPopup.push_back(true);
    // The wheel has already taken out its own entry, so this second close must not remove the one
    // pushed above.
    spin_->Bu_Back(&popup);
    EXPECT_EQ(bar_->m_listShowingPopup.size(), 1u);
}

// Leaving the screen (a scene load destroys the popups with everything else) while the gift
// waits to be counted in or the wheel still turns: nothing is lost, nothing is touched twice.
TEST(WalletScreensSceneChange, LeavingMidGiftOrMidSpinKeepsEveryGem) {
    TestWorld w;
    storage_test::TestFolder folder;
    KeyValueStore prefs(folder / "prefs.txt");
    Log::SetStderr(false);
    Resources::SetRoot(SIEGELINE_SOURCE_ASSET_DIR);
    prefs.SetInt("FirstTime", 1);
    prefs.SetInt("GemUser", 20);
    AppContext::Set(nullptr, &prefs, &w.Backend());
    Engine& e = Engine::Get();
    DailyGiftPopup gift;
    // Captured by reference and filled on each load, so gift holds the popup of the latest Wallet
    // scene and must outlive the loads.
    e.RegisterScene("Wallet", [&gift] {
        Engine::Get().CreateObject("PlayerStore")->AddComponent<TheCoinAndGem>();
        AddTopBarToScene(TopBarLayout{});
        gift = AddDailyGiftPopup();
    });
    e.RegisterScene("Elsewhere", [] {});

    ASSERT_TRUE(e.LoadSceneNow("Wallet"));
    gift.root->SetActive(true);
    w.Step();
    gift.screen->M_bButton1->Click();
    const int afterGift = prefs.GetInt("GemUser", -1);
    EXPECT_GT(afterGift, 20);
    // The pointers in gift lead to destroyed objects from here on; only the store is read.
    ASSERT_TRUE(e.LoadSceneNow("Elsewhere"));
    w.Step(2);
    EXPECT_EQ(prefs.GetInt("GemUser", -1), afterGift);

    ASSERT_TRUE(e.LoadSceneNow("Wallet"));
    w.Step();
    TheBarTop::Instance->m_buSpine->Click();
    w.Step();
    auto* spin = TheBarTop::Instance->m_objScreenSpin->GetComponent<Screen_Spin>();
    spin->ButtonSpin();
    w.StepSeconds(1);
    ASSERT_TRUE(spin->m_bSpinning);
    // Capture starts while the wheel still turns, so the "Gift" line found below comes from the
    // settling during the scene change.
    Log::StartCapture();
    ASSERT_TRUE(e.LoadSceneNow("Elsewhere"));
    w.Step(2);
    // The spin was settled on the way out, and its sector paid.
    int sector = 0;
    // The number starts after the 5 characters of "Gift ". Without such a line sector stays 0 and
    // the check below fails.
    for (const std::string& line : Log::Captured())
        if (auto at = line.find("Gift "); at != std::string::npos) sector = std::atoi(line.c_str() + at + 5);
    Log::StopCapture();
    ASSERT_GE(sector, 1);
    EXPECT_EQ(prefs.GetInt("GemUser", -1), afterGift - kPrice + Screen_Spin::GemsOfSector(sector));

    // prefs is a local, so the context must drop its pointer before the test returns.
    AppContext::Set(nullptr, nullptr, nullptr);
    Log::SetStderr(true);
}

} // namespace
