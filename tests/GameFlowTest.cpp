// The battle screen as a player meets it: opened from the command line's choices, through the real
// scenes, templates, assets and taps on the screen.
#include <string>

#include "BattleHarness.h"
#include "battle/Main_Gameplay.h"
#include "battle/TheGameStatus.h"
#include "platform/core/GameTime.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

using namespace platform;

namespace {

// Taps the middle of a named widget, or of a widget of that name somewhere below it.
void TapWidget(BattleHarness& h, const std::string& root, const std::string& below = "") {
    SceneObject* o = Engine::Get().Find(root);
    ASSERT_NE(o, nullptr) << root;
    if (!below.empty()) o = o->FindInDescendants(below);
    ASSERT_NE(o, nullptr) << below;
    Vec2 c = RectTransform::Of(*o).ScreenCenter();
    h.TapScreen(c.x, c.y);
    h.World().Step(2);
}

bool Shows(BattleHarness& h, const std::string& text) {
    for (const auto& t : h.World().Backend().LastTexts())
        if (t.text == text) return true;
    return false;
}

} // namespace

TEST(GameFlow, FirstBattleOpensWithItsCountersAndTheButtonsDriveTheState) {
    BattleHarness h("flow");
    GameLaunch launch;
    launch.world = 1;
    launch.level = 1;
    launch.difficulty = "easy";
    ASSERT_TRUE(h.Open(launch));
    Main_Gameplay* game = Main_Gameplay::Instance;
    ASSERT_NE(game, nullptr);
    // 60 coins of the scene and 20 for each of the level's four waves.
    EXPECT_EQ(game->m_iCurrentCoin, 140);
    EXPECT_EQ(game->m_iCurrentHeart, 30);
    EXPECT_FLOAT_EQ(game->m_iDifficult, 0.4f);
    EXPECT_TRUE(Shows(h, "140"));
    EXPECT_TRUE(Shows(h, "30"));
    EXPECT_TRUE(Shows(h, "1 / 4"));
    ASSERT_NE(TheGameStatus::Instance, nullptr);
    EXPECT_EQ(TheGameStatus::Instance->m_eGamestatus, WaittingUser);

    // The first level greets with the tutorial; closing it shows the map again.
    SceneObject* tutorial = Engine::Get().Find("Popup_Tutorial");
    ASSERT_NE(tutorial, nullptr);
    TapWidget(h, "Popup_Tutorial", "Button_Skip");
    EXPECT_FALSE(tutorial->ActiveSelf());

    TapWidget(h, "Button_Start");
    EXPECT_EQ(TheGameStatus::Instance->m_eGamestatus, Playing);
    TapWidget(h, "Button_Speed");
    EXPECT_EQ(GameTime::TimeScale(), 2.0f);
    TapWidget(h, "Button_Pause");
    EXPECT_EQ(TheGameStatus::Instance->m_eGamestatus, Pausing);
    EXPECT_EQ(GameTime::TimeScale(), 0.0f);
    // The pause panel covers the map and the buttons; its own button resumes.
    TapWidget(h, "Popup_Pause", "Button_Resume");
    EXPECT_EQ(TheGameStatus::Instance->m_eGamestatus, Playing);
    EXPECT_EQ(GameTime::TimeScale(), 1.0f);
    GameTime::SetTimeScale(1);
}

TEST(GameFlow, ArabicTablesAndFontsServeTheBattle) {
    BattleHarness h("arabic");
    GameLaunch launch;
    launch.world = 1;
    launch.level = 1;
    launch.language = "Arabic";
    ASSERT_TRUE(h.Open(launch));
    ASSERT_NE(Main_Gameplay::Instance, nullptr);
    ASSERT_TRUE(Main_Gameplay::Instance->m_txtWaveBattle);
    // The wave board reads "wave 1" in Arabic.
    EXPECT_NE(Main_Gameplay::Instance->m_txtWaveBattle->Text().find("\xD9\x85\xD9\x88\xD8\xAC\xD8\xA9"),
              std::string::npos);
}

TEST(GameFlow, LosingFocusMidBattlePausesItAsThePauseButtonWould) {
    BattleHarness h("focus");
    GameLaunch launch;
    launch.world = 1;
    launch.level = 2;
    ASSERT_TRUE(h.Open(launch));
    TheGameStatus* status = TheGameStatus::Instance;
    ASSERT_NE(status, nullptr);
    Engine::Get().ApplicationPause(true);
    EXPECT_EQ(status->m_eGamestatus, WaittingUser) << "before the start nothing changes";
    TapWidget(h, "Button_Start");
    ASSERT_EQ(status->m_eGamestatus, Playing);
    Engine::Get().ApplicationPause(true);
    EXPECT_EQ(status->m_eGamestatus, Pausing);
    EXPECT_EQ(GameTime::TimeScale(), 0.0f);
    Engine::Get().ApplicationPause(false);
    EXPECT_EQ(status->m_eGamestatus, Pausing) << "the player resumes, not the window";
    GameTime::SetTimeScale(1);
}
