// The skill shop in the battle, opened from the gem counter: buying with enough and too few gems.
#include <gtest/gtest.h>

#include <string>

#include "StorageTestFolder.h"
#include "TestWorld.h"
#include "battle/TheIndexLevelManager.h"
#include "platform/core/AppContext.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichLabel.h"
#include "scenes/GameplayScene.h"
#include "skills/SkillShop.h"
#include "skills/TheSkillManager.h"
#include "wallet/TheBarTop.h"

using namespace platform;

namespace {

// Drives the shop through the real battle scene. Each test calls Open first, since `shop` is null
// until then, and afterwards compares the store, the labels and the shop's own state.
class SkillShopTest : public ::testing::Test {
protected:
    // Has to return void, because ASSERT_NE leaves the function with a plain return.
    void Open(int gems, int defenseUses) {
        Log::SetStderr(false);
        Log::StartCapture();
        prefs_.SetInt("FirstTime", 1);
        prefs_.SetInt("GemUser", gems);
        // The other skills start with one use each, so a purchase that lands on the wrong skill
        // shows up.
        for (const char* k : {"SkillFreeze", "SkillExplosion", "SkillA"}) prefs_.SetInt(k, 1);
        prefs_.SetInt("SkillDefense", defenseUses);
        AppContext::Set(nullptr, &prefs_, nullptr);
        Templates::Register({"Data/Levels/World_9/Level_1", "Level_9_1", "Untagged", [](SceneObject* parent) {
                                 SceneObject* level = Engine::Get().CreateObject("Level_9_1", parent);
                                 Engine::Get().CreateObject("Home", level)->SetTag("isHome");
                                 return level;
                             }});
        // Zero-based, so 8 and 0 lead to the World_9/Level_1 template registered above.
        TheIndexLevelManager::INDEX_WORKD = 8;
        TheIndexLevelManager::INDEX_LEVEL = 0;
        RegisterGameplayScene();
        Engine::Get().LoadSceneNow("Gameplay");
        w.Step();
        Tap(TheBarTop::Instance->m_txtGem->GameObject());
        shop = Engine::Get().FindObjectOfType<SkillShop>();
        ASSERT_NE(shop, nullptr) << "a tap on the gem counter opens the shop";
    }
    ~SkillShopTest() override {
        // Drops the pointer to prefs_ before that member is destroyed.
        AppContext::Set(nullptr, nullptr, nullptr);
        Log::StopCapture();
        Log::SetStderr(true);
    }
    void Tap(SceneObject& o) {
        Vec2 c = RectTransform::Of(o).ScreenCenter();
        w.Backend().QueueTap(c.x, c.y);
        w.Step(2);
    }
    // Sets the list directly instead of tapping it. Entry 0 is freeze and entry 1 home defence.
    void Choose(int index) { shop->GameObject().GetComponentInChildren<Dropdown>()->SetValue(index); }
    void Buy() { Tap(shop->btnBuySkill->GameObject()); }
    // Read from the battle's bar, so it shows whether a purchase reaches the bar without reloading
    // the scene.
    std::string DefenseLabel() const {
        return TheSkillManager::Instance->m_buSkill_HomeDefense->GameObject().GetComponentInChildren<RichLabel>()->Text();
    }

    TestWorld w;
    // Must come before prefs_, which builds its path from it.
    storage_test::TestFolder folder_;
    KeyValueStore prefs_{folder_ / "prefs.txt"};
    SkillShop* shop = nullptr;
};

// One purchase costs five gems and adds two uses: 5 - 5 leaves 0 gems, and 0 + 2 gives 2 home
// defences.
TEST_F(SkillShopTest, FiveGemsBuyTwoHomeDefencesAndTheLabelsFollow) {
    Open(5, 0);
    EXPECT_EQ(DefenseLabel(), "+");
    Choose(1);
    EXPECT_TRUE(Log::CapturedContains("selectedSkill: Defense"));
    Buy();
    EXPECT_EQ(prefs_.GetInt("GemUser", -1), 0);
    EXPECT_EQ(prefs_.GetInt("SkillDefense", -1), 2);
    EXPECT_EQ(prefs_.GetInt("SkillFreeze", -1), 1);
    EXPECT_EQ(DefenseLabel(), "2");
    EXPECT_EQ(TheBarTop::Instance->m_txtGem->Text(), "0");
    // Closed, and a closed shop cannot buy.
    EXPECT_FALSE(shop->GameObject().ActiveSelf());
    // The closed shop has let go of its button, so reopening does not stack a second listener.
    EXPECT_EQ(shop->btnBuySkill->ListenerCount(), 0);
}

// The first entry applies without any choice: 7 - 5 leaves 2 gems, and freeze goes from 1 to 3.
TEST_F(SkillShopTest, WithoutTouchingTheListItBuysFreeze) {
    Open(7, 0);
    Buy();
    EXPECT_EQ(prefs_.GetInt("GemUser", -1), 2);
    EXPECT_EQ(prefs_.GetInt("SkillFreeze", -1), 3);
    EXPECT_EQ(prefs_.GetInt("SkillDefense", -1), 0);
}

// One gem short of the price: gems and uses stay as they were, and the shop remains open.
TEST_F(SkillShopTest, FourGemsBuyNothing) {
    Open(4, 0);
    Choose(1);
    Buy();
    EXPECT_TRUE(Log::CapturedContains("Not enough gems"));
    EXPECT_EQ(prefs_.GetInt("GemUser", -1), 4);
    EXPECT_EQ(prefs_.GetInt("SkillDefense", -1), 0);
    EXPECT_EQ(DefenseLabel(), "+");
    EXPECT_TRUE(shop->GameObject().ActiveSelf());
}

} // namespace
