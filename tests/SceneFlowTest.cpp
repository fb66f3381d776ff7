// The way into the game as a player meets it: the splash, the menu's wait, world selection with its
// difficulty buttons and locks, level selection with its faces, pages and taps, and back again
// after a battle. Everything is reached by taps on the real scenes.
#include <gtest/gtest.h>

#include <string>

#include "BattleHarness.h"
#include "audio/TheAudio.h"
#include "battle/Main_Gameplay.h"
#include "battle/TheGameConfig.h"
#include "battle/TheGameStatus.h"
#include "battle/TheIndexLevelManager.h"
#include "levels/ThePrefabLevel.h"
#include "platform/core/Clock.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/PictureId.h"
#include "platform/render/SpriteDrawer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "screens/BackButton.h"
#include "screens/Main_LevelSelection.h"
#include "screens/Main_WorldSelection.h"
#include "screens/PlatformManager.h"
#include "screens/ResumeOffer.h"
#include "screens/Screen_Loading.h"
#include "screens/Screen_Setting.h"
#include "screens/TheButtonLevel.h"
#include "screens/TheWorldSelec.h"
#include "wallet/Screen_DailyGift.h"
#include "wallet/TheBarTop.h"

using namespace platform;

namespace {

class SceneFlow : public ::testing::Test {
protected:
    SceneFlow() : h_("sceneflow") { Clock::SetTodayUtc({2026, 12, 25}); }

    // Runs frames until the named scene is the active one, at most pSeconds of game time.
    bool StepUntilScene(const std::string& pName, double pSeconds = 10) {
        for (double until = GameTime::Time() + pSeconds; GameTime::Time() < until;) {
            if (Engine::Get().ActiveSceneName() == pName) return true;
            h_.World().Step();
        }
        return Engine::Get().ActiveSceneName() == pName;
    }

    void OpenGame() {
        ASSERT_TRUE(h_.Open(GameLaunch{}));
        ASSERT_TRUE(StepUntilScene("WorldSelection"));
        h_.World().StepSeconds(0.6); // the fade and the delayed music step
        TakeTheDailyGift();
    }
    // A fresh save's first visit opens with the gift; it closes by itself once taken.
    void TakeTheDailyGift() {
        SceneObject* gift = Main_WorldSelection::Instance->m_objScreenGiftDaily.Get();
        if (!gift || !gift->ActiveSelf()) return;
        Tap(gift->GetComponent<Screen_DailyGift>()->M_bButton1->GameObject());
        h_.World().StepSeconds(3.6);
        ASSERT_FALSE(gift->ActiveSelf());
    }

    void Tap(SceneObject& pWidget) {
        Vec2 c = RectTransform::Of(pWidget).ScreenCenter();
        h_.TapScreen(c.x, c.y);
        h_.World().Step(3);
    }
    void TapWorld(int pWorld) { Tap(Main_WorldSelection::Instance->LIST_WORLD_SELECTION[pWorld - 1]->GameObject()); }

    TheButtonLevel* Level(int pLevel) {
        for (SceneObject* o : Engine::Get().AllObjects())
            if (o && o->ActiveInHierarchy())
                if (auto* b = o->GetComponent<TheButtonLevel>(); b && b->m_iIndexLevel == pLevel) return b;
        return nullptr;
    }
    Vec2 ScreenOfLevel(int pLevel) { return Camera::Main()->WorldToScreen(Level(pLevel)->GetTransform().Position()); }
    void TapLevel(int pLevel) {
        Vec2 at = ScreenOfLevel(pLevel);
        h_.TapScreen(at.x, at.y);
        h_.World().Step(3);
    }
    // A press at pFrom, held while it moves, released at pTo, in canvas pixels.
    void Drag(Vec2 pFrom, Vec2 pTo) {
        RawInput down;
        down.pointerDown = down.pointerHeld = true;
        down.pointerX = pFrom.x;
        down.pointerY = pFrom.y;
        h_.World().Backend().QueueInput(down);
        RawInput up;
        up.pointerUp = true;
        up.pointerX = pTo.x;
        up.pointerY = pTo.y;
        h_.World().Backend().QueueInput(up);
        h_.World().Step(3);
    }
    void OpenLevelSelection(int pWorld = 1) {
        TapWorld(pWorld);
        ASSERT_EQ(Engine::Get().ActiveSceneName(), "LevelSelection");
        h_.World().StepSeconds(0.1); // the buttons dress themselves a moment after the start
    }
    PictureId FaceOf(int pLevel) { return Level(pLevel)->GameObject().GetComponent<SpriteDrawer>()->Picture(); }
    PictureId MarkOf(int pLevel) {
        SceneObject* dif = Level(pLevel)->GameObject().FindChild("Dif");
        return dif->ActiveSelf() ? dif->GetComponent<SpriteDrawer>()->Picture() : kNoPicture;
    }
    static PictureId Art(const char* pPath) { return PictureRegistry::Intern(pPath); }

    // Wins the battle on screen with this many hearts left, as the last wave's step would.
    void WinBattle(int pHearts) {
        Main_Gameplay* g = Main_Gameplay::Instance;
        ASSERT_NE(g, nullptr);
        g->m_iCurrentHeart = pHearts;
        g->m_iTotalEnemyOnWave = 0;
        g->m_iCurrentWave = g->m_thePrefabLevel->m_iIIIINumOfWave - 1;
        g->Sub_LoadWave();
        ASSERT_EQ(TheGameStatus::Instance->m_eGamestatus, Winning);
        h_.World().StepSeconds(1.2);
        GameTime::SetTimeScale(1);
    }
    // Until the victory screen has its buttons, leave the battle the way the campaign does.
    void BackToLevelSelection() {
        Engine::Get().LoadScene("LevelSelection");
        h_.World().Step(2);
        ASSERT_EQ(Engine::Get().ActiveSceneName(), "LevelSelection");
        h_.World().StepSeconds(0.1);
    }
    int LiveObjects() const {
        int n = 0;
        for (SceneObject* o : Engine::Get().AllObjects()) n += o && !o->IsDestroyPending();
        return n;
    }

    BattleHarness h_;
};

TEST_F(SceneFlow, TheMenuWaitsItsTimeAndForTheDataBeforeWorldSelection) {
    ASSERT_TRUE(h_.Open(GameLaunch{}));
    ASSERT_TRUE(StepUntilScene("Menu"));
    const double arrived = GameTime::Time();
    // The progress files were copied by the menu's own copier, at once.
    EXPECT_TRUE(h_.Folder().Exists("UserData_1.xml"));
    EXPECT_TRUE(h_.Folder().Exists("UserData_6.xml"));
    ASSERT_TRUE(StepUntilScene("WorldSelection"));
    EXPECT_GE(GameTime::Time() - arrived, 2.0 - 1e-6) << "the menu stays its wait even with the files ready";
    EXPECT_LT(GameTime::Time() - arrived, 2.2);
    EXPECT_TRUE(GameTime::KeepScreenOn());
}

TEST_F(SceneFlow, FirstStartOpensOnlyTheFirstWorldAndItsFirstLevel) {
    OpenGame();
    Main_WorldSelection* screen = Main_WorldSelection::Instance;
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->LIST_WORLD_SELECTION.size(), 6u);
    for (int w = 0; w < 6; ++w) {
        TheWorldSelec* world = screen->LIST_WORLD_SELECTION[w].Get();
        EXPECT_EQ(world->m_bUnlock, w == 0) << w;
        EXPECT_EQ(world->m_objLock->ActiveSelf(), w != 0) << w;
        EXPECT_EQ(world->m_txtTotalStart->Text(), "0 / 90");
    }
    EXPECT_EQ(screen->LIST_WORLD_SELECTION[5]->m_txtNameWorld->Text(), "Storm Coast");
    // With nothing stored, easy is ticked and in force.
    EXPECT_EQ(TheGameConfig::GAME_DIFFICULT, 0);
    EXPECT_EQ(screen->m_arrButtonDiffcult[0]->GameObject().GetComponent<Image>()->Sprite(), screen->m_sTick);
    EXPECT_EQ(screen->m_arrButtonDiffcult[1]->GameObject().GetComponent<Image>()->Sprite(), screen->m_sNoTick);
    // The players exist and the menu tune plays.
    ASSERT_NE(TheAudio::Instance_Mu, nullptr);
    ASSERT_NE(TheAudio::Instance_So, nullptr);

    // A locked world only clicks.
    TapWorld(2);
    EXPECT_EQ(Engine::Get().ActiveSceneName(), "WorldSelection");

    OpenLevelSelection();
    EXPECT_EQ(TheIndexLevelManager::INDEX_WORKD, 0);
    EXPECT_EQ(FaceOf(1), Art("UI/Levels/Open"));
    for (int level : {2, 15, 16, 30}) EXPECT_EQ(FaceOf(level), Art("UI/Levels/Locked")) << level;
    EXPECT_EQ(Main_LevelSelection::Instance->m_txtTotalStar->Text(), "Current Stars: 0 / 90.");
    EXPECT_EQ(Main_LevelSelection::Instance->m_txtNameWorldBattle->Text(), "Green Valley");
    TapLevel(2);
    EXPECT_EQ(Engine::Get().ActiveSceneName(), "LevelSelection") << "a locked level does not start";
    TapLevel(1);
    EXPECT_EQ(Engine::Get().ActiveSceneName(), "Gameplay");
    EXPECT_EQ(TheIndexLevelManager::INDEX_LEVEL, 0);
}

TEST_F(SceneFlow, AWinShowsItsStarsAndMarkAndAWorseReplayKeepsTheStars) {
    OpenGame();
    Tap(Main_WorldSelection::Instance->m_arrButtonDiffcult[1]->GameObject()); // normal
    EXPECT_EQ(TheGameConfig::GAME_DIFFICULT, 1);
    EXPECT_EQ(h_.Prefs().GetInt("GameDiffcult", -1), 1);
    OpenLevelSelection();
    TapLevel(1);
    ASSERT_EQ(Engine::Get().ActiveSceneName(), "Gameplay");
    WinBattle(20); // two stars
    BackToLevelSelection();
    EXPECT_EQ(FaceOf(1), Art("UI/Levels/Star_2"));
    EXPECT_EQ(MarkOf(1), Art("UI/Levels/Mark_2"));
    EXPECT_EQ(FaceOf(2), Art("UI/Levels/Open"));
    EXPECT_EQ(FaceOf(3), Art("UI/Levels/Locked"));
    EXPECT_EQ(Main_LevelSelection::Instance->m_txtTotalStar->Text(), "Current Stars: 2 / 90.");

    // Replayed on easy and won with one star: the two stars stay, the mark tells the last win.
    Engine::Get().LoadScene("WorldSelection");
    h_.World().StepSeconds(0.6);
    Tap(Main_WorldSelection::Instance->m_arrButtonDiffcult[0]->GameObject());
    EXPECT_EQ(Main_WorldSelection::Instance->LIST_WORLD_SELECTION[0]->m_txtTotalStart->Text(), "2 / 90");
    OpenLevelSelection();
    TapLevel(1);
    ASSERT_EQ(Engine::Get().ActiveSceneName(), "Gameplay");
    WinBattle(3); // one star
    BackToLevelSelection();
    EXPECT_EQ(FaceOf(1), Art("UI/Levels/Star_2"));
    EXPECT_EQ(MarkOf(1), Art("UI/Levels/Mark_1"));
}

TEST_F(SceneFlow, TapsAndSwipesAtTheirThresholds) {
    OpenGame();
    OpenLevelSelection();
    Main_LevelSelection* screen = Main_LevelSelection::Instance;
    SceneObject* camera = screen->m_objCamera.Get();
    const Vec2 one = ScreenOfLevel(1);
    // 100 canvas pixels are one map unit: 10 px is the tap limit, 100 px the swipe limit.
    Drag(one, {one.x + 11, one.y});
    EXPECT_EQ(Engine::Get().ActiveSceneName(), "LevelSelection") << "0.11 units apart is not a tap";
    Drag({1500, 900}, {1400, 900});
    h_.World().StepSeconds(1);
    EXPECT_FLOAT_EQ(camera->GetTransform().Position().x, screen->m_vCam1.x) << "exactly 1.0 does not turn the page";
    Drag({1500, 900}, {1399, 900});
    h_.World().StepSeconds(1);
    EXPECT_FLOAT_EQ(camera->GetTransform().Position().x, screen->m_vCam2.x);
    EXPECT_EQ(screen->m_objDot2->GetComponent<SpriteDrawer>()->GetColor(), (Color{1.0f, 0.92156863f, 0.015686275f, 1}));
    EXPECT_FLOAT_EQ(screen->m_objDot2->GetTransform().LocalScale().x, 0.25f);
    EXPECT_FLOAT_EQ(screen->m_objDot1->GetTransform().LocalScale().x, 0.2f);
    // A swipe to the right brings page 1 back.
    Drag({400, 900}, {600, 900});
    h_.World().StepSeconds(1);
    EXPECT_FLOAT_EQ(camera->GetTransform().Position().x, screen->m_vCam1.x);

    // With a popup of the top bar open, neither a swipe nor a tap acts.
    TheBarTop::Instance->m_listShowingPopup.push_back(true);
    Drag({1500, 900}, {1200, 900});
    h_.World().StepSeconds(1);
    EXPECT_FLOAT_EQ(camera->GetTransform().Position().x, screen->m_vCam1.x);
    Drag(one, {one.x + 9, one.y});
    EXPECT_EQ(Engine::Get().ActiveSceneName(), "LevelSelection");
    TheBarTop::Instance->m_listShowingPopup.clear();
    Drag(one, {one.x + 9, one.y});
    EXPECT_EQ(Engine::Get().ActiveSceneName(), "Gameplay") << "0.09 units apart is a tap";
}

TEST_F(SceneFlow, TheBackKeyClosesThePopupOnTopFirstThenGoesBack) {
    ASSERT_TRUE(h_.Open(GameLaunch{}));
    ASSERT_TRUE(StepUntilScene("WorldSelection"));
    h_.World().StepSeconds(0.6);
    RawInput back;
    back.backKeyDown = true;
    // The day's gift waits for its pick: the key neither closes it nor opens the quit question over it.
    SceneObject* gift = Main_WorldSelection::Instance->m_objScreenGiftDaily.Get();
    ASSERT_TRUE(gift && gift->ActiveSelf());
    h_.World().Backend().QueueInput(back);
    h_.World().Step(2);
    EXPECT_TRUE(gift->ActiveSelf());
    EXPECT_FALSE(TheBarTop::Instance->m_objScreenQuit->ActiveSelf());
    TakeTheDailyGift();
    // World selection: the first press asks the quit question, the second takes it away.
    h_.World().Backend().QueueInput(back);
    h_.World().Step(2);
    SceneObject* quit = TheBarTop::Instance->m_objScreenQuit.Get();
    ASSERT_NE(quit, nullptr);
    EXPECT_TRUE(quit->ActiveSelf());
    h_.World().Backend().QueueInput(back);
    h_.World().Step(2);
    EXPECT_FALSE(quit->ActiveSelf());
    EXPECT_EQ(Engine::Get().ActiveSceneName(), "WorldSelection");

    OpenLevelSelection();
    // Two popups open: one press closes only the first of the list.
    SceneObject* quitHere = TheBarTop::Instance->m_objScreenQuit.Get();
    SceneObject* settings = TheBarTop::Instance->m_objScreenSetting.Get();
    quitHere->SetActive(true);
    settings->SetActive(true);
    h_.World().Backend().QueueInput(back);
    h_.World().Step(2);
    EXPECT_FALSE(quitHere->ActiveSelf());
    EXPECT_TRUE(settings->ActiveSelf());
    EXPECT_EQ(Engine::Get().ActiveSceneName(), "LevelSelection");
    // The reset question inside the settings panel: the first press takes only the question away.
    SceneObject* ask = settings->GetComponent<Screen_Setting>()->m_objResetConfirm.Get();
    ASSERT_NE(ask, nullptr);
    ask->SetActive(true);
    h_.World().Backend().QueueInput(back);
    h_.World().Step(2);
    EXPECT_FALSE(ask->ActiveSelf());
    EXPECT_TRUE(settings->ActiveSelf());
    h_.World().Backend().QueueInput(back);
    h_.World().Step(2);
    EXPECT_EQ(Engine::Get().ActiveSceneName(), "LevelSelection");
    h_.World().Backend().QueueInput(back);
    h_.World().Step(2);
    EXPECT_EQ(Engine::Get().ActiveSceneName(), "WorldSelection");
}

TEST_F(SceneFlow, ADamagedProgressFileShowsTheWorldFreshAndIsKeptAside) {
    ASSERT_TRUE(h_.Folder().WriteTextAtomic("UserData_1.xml", "<World><Level><Difficult>2"));
    OpenGame();
    EXPECT_TRUE(h_.Folder().Exists("UserData_1.xml.corrupt-1"));
    OpenLevelSelection();
    EXPECT_EQ(FaceOf(1), Art("UI/Levels/Open"));
    EXPECT_EQ(FaceOf(2), Art("UI/Levels/Locked"));
    EXPECT_EQ(Main_LevelSelection::m_ListStart.size(), 30u);
}

TEST_F(SceneFlow, SeveralBattlesThroughTheScreensLeaveNothingBehind) {
    OpenGame();
    OpenLevelSelection();
    const int atStart = LiveObjects();
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        TapLevel(level);
        ASSERT_EQ(Engine::Get().ActiveSceneName(), "Gameplay");
        h_.World().StepSeconds(0.5);
        WinBattle(30);
        BackToLevelSelection();
        EXPECT_EQ(LiveObjects(), atStart);
    }
    EXPECT_EQ(FaceOf(4), Art("UI/Levels/Open"));
    // One edition manager and one music player, however often the scenes were loaded.
    EXPECT_EQ(Engine::Get().FindAllWithTag("isMusic").size(), 1u);
    int managers = 0;
    for (SceneObject* o : Engine::Get().AllObjects())
        managers += o && !o->IsDestroyPending() && o->GetComponent<PlatformManager>() != nullptr;
    EXPECT_EQ(managers, 1);
}

TEST_F(SceneFlow, WorldSelectionStartsTheMenuTuneOnceAndAgainAfterLeavingABattle) {
    auto menuTunes = [this] {
        int n = 0;
        for (const AudioEvent& e : h_.World().Backend().AudioEvents())
            n += e.kind == AudioEvent::Kind::Play && e.file.find("Music_Menu") != std::string::npos;
        return n;
    };
    OpenGame();
    EXPECT_EQ(menuTunes(), 1);
    SceneObject* sound = Engine::Get().FindWithTag("isSound");
    ASSERT_NE(sound, nullptr);
    Ref<SceneObject> firstSound(sound);

    // Back from level selection: the tune plays on, the sound player is a new one.
    OpenLevelSelection();
    Engine::Get().LoadScene("WorldSelection");
    h_.World().StepSeconds(0.6);
    EXPECT_EQ(menuTunes(), 1);
    EXPECT_FALSE(firstSound);
    EXPECT_EQ(Engine::Get().FindAllWithTag("isSound").size(), 1u);

    // Left a battle through its pause panel: the menu tune starts again.
    TheAudio::Instance_Mu->IsFromGameScene = true;
    Engine::Get().LoadScene("WorldSelection");
    h_.World().StepSeconds(0.6);
    EXPECT_EQ(menuTunes(), 2);
}

TEST(SceneFlowPieces, TheUnlockRulesAndTheStartPage) {
    std::vector<int> stars(30, 0);
    EXPECT_TRUE(Main_LevelSelection::IsLevelOpen(stars, 1));
    EXPECT_FALSE(Main_LevelSelection::IsLevelOpen(stars, 2));
    stars[4] = 2; // level 5 won
    EXPECT_TRUE(Main_LevelSelection::IsLevelOpen(stars, 5));
    EXPECT_TRUE(Main_LevelSelection::IsLevelOpen(stars, 6));
    EXPECT_FALSE(Main_LevelSelection::IsLevelOpen(stars, 7));
    EXPECT_TRUE(Main_LevelSelection::IsLevelOpen(stars, 5)) << "a won level stays open without its predecessor";
    EXPECT_FALSE(Main_LevelSelection::StartsOnSecondPage(stars));
    stars[14] = 1; // level 15 won: level 16 opens, so does page 2
    EXPECT_TRUE(Main_LevelSelection::StartsOnSecondPage(stars));
    // Damaged or short lists lock, never read past their end.
    const std::vector<int> odd = {7, -1};
    EXPECT_FALSE(Main_LevelSelection::IsLevelOpen(odd, 2));
    EXPECT_FALSE(Main_LevelSelection::IsLevelOpen(odd, 3));
    EXPECT_FALSE(Main_LevelSelection::IsLevelOpen({}, 1));
    EXPECT_EQ(Main_LevelSelection::StarOf(odd, 0), 0);
    EXPECT_EQ(Main_LevelSelection::StarOf(odd, 5), 0);

    EXPECT_TRUE(TheWorldSelec::IsOpenedBy(0, {}));
    std::vector<int> previous(30, 3);
    previous.back() = 0;
    EXPECT_FALSE(TheWorldSelec::IsOpenedBy(1, previous)) << "27 levels won but not the last";
    previous = std::vector<int>(30, 0);
    previous.back() = 1;
    EXPECT_TRUE(TheWorldSelec::IsOpenedBy(1, previous));
    EXPECT_FALSE(TheWorldSelec::IsOpenedBy(1, {}));
}

TEST_F(SceneFlow, TheSecondWorldOpensWithTheLastLevelOfTheFirstAndCountsItsStars) {
    // World 1: 12 stars in all, the last level among them.
    std::string text = "<World>";
    for (int level = 1; level <= 30; ++level) {
        const int stars = level <= 4 ? 2 : (level == 30 ? 1 : (level == 5 ? 3 : 0));
        text += "<Level><Difficult>" + std::to_string(stars ? 1 : 0) + "</Difficult><Star>" + std::to_string(stars) +
                "</Star></Level>";
    }
    text += "</World>";
    ASSERT_TRUE(h_.Folder().WriteTextAtomic("UserData_1.xml", text));
    OpenGame();
    Main_WorldSelection* screen = Main_WorldSelection::Instance;
    EXPECT_EQ(screen->LIST_WORLD_SELECTION[0]->m_txtTotalStart->Text(), "12 / 90");
    EXPECT_TRUE(screen->LIST_WORLD_SELECTION[1]->m_bUnlock);
    EXPECT_FALSE(screen->LIST_WORLD_SELECTION[2]->m_bUnlock);
    OpenLevelSelection(1);
    // Level 30, won, is open on the second page: the scene opens there.
    EXPECT_FLOAT_EQ(Main_LevelSelection::Instance->m_objCamera->GetTransform().Position().x, 19.2f);
    EXPECT_EQ(FaceOf(30), Art("UI/Levels/Star_1"));
    EXPECT_EQ(FaceOf(29), Art("UI/Levels/Locked")) << "a won level does not open the one before it";
}

TEST_F(SceneFlow, TheDifficultyIsStoredAndADamagedValueIsClamped) {
    const struct {
        int stored, inForce;
    } cases[] = {{2, 2}, {7, 2}, {-3, 0}};
    GameLaunch launch;
    launch.scene = "WorldSelection";
    ASSERT_TRUE(h_.Open(launch));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        h_.Prefs().SetInt("GameDiffcult", c.stored);
        Engine::Get().LoadSceneNow("WorldSelection");
        h_.World().Step(2);
        Main_WorldSelection* screen = Main_WorldSelection::Instance;
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(TheGameConfig::GAME_DIFFICULT, c.inForce);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(screen->m_arrButtonDiffcult[i]->GameObject().GetComponent<Image>()->Sprite(),
                      i == c.inForce ? screen->m_sTick : screen->m_sNoTick);
    }
    // A button bound to a value out of range plays as the nearest difficulty.
    Main_WorldSelection::Instance->WorldSelection(3);
    EXPECT_EQ(TheGameConfig::GAME_DIFFICULT, 2);
    EXPECT_EQ(h_.Prefs().GetInt("GameDiffcult", -1), 2);
}

TEST_F(SceneFlow, TheDailyCheckStoresTheDayOncePerUtcDay) {
    const struct {
        CivilDate stored, today;
        bool offered;
    } cases[] = {
        {{0, 0, 0}, {2026, 12, 25}, true},     // never offered
        {{2026, 12, 25}, {2026, 12, 25}, false}, // the same day
        {{2026, 12, 25}, {2026, 12, 26}, true},  // the next day
        {{2024, 12, 31}, {2025, 1, 1}, true},    // the year turns
    };
    // The world selection scene needs the players and the store the menu would have made.
    GameLaunch launch;
    launch.scene = "WorldSelection";
    ASSERT_TRUE(h_.Open(launch));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.today.year) + "-" + std::to_string(c.today.month) + "-" + std::to_string(c.today.day));
        h_.Prefs().SetInt("year", c.stored.year);
        h_.Prefs().SetInt("month", c.stored.month);
        h_.Prefs().SetInt("day", c.stored.day);
        Clock::SetTodayUtc(c.today);
        Engine::Get().LoadSceneNow("WorldSelection");
        h_.World().Step(1);
        const CivilDate expect = c.offered ? c.today : c.stored;
        EXPECT_EQ(h_.Prefs().GetInt("year", -1), expect.year);
        EXPECT_EQ(h_.Prefs().GetInt("month", -1), expect.month);
        EXPECT_EQ(h_.Prefs().GetInt("day", -1), expect.day);
        SceneObject* gift = Main_WorldSelection::Instance->m_objScreenGiftDaily.Get();
        ASSERT_NE(gift, nullptr);
        EXPECT_EQ(gift->ActiveSelf(), c.offered);
    }
}

TEST(ScreenPieces, TheFadeStaysWithinOpaqueAndClearAndRemovesItself) {
    TestWorld w;
    SceneObject* o = Engine::Get().CreateObject("Veil");
    Image* veil = o->AddComponent<Image>();
    o->AddComponent<Screen_Loading>()->m_fTime = 3.0f;
    w.Step();
    EXPECT_FLOAT_EQ(veil->GetColor().a, 1.0f) << "more than a second left is fully black";
    w.StepSeconds(2.5);
    EXPECT_GT(veil->GetColor().a, 0.0f);
    EXPECT_LT(veil->GetColor().a, 1.0f);
    Ref<SceneObject> ref(o);
    w.StepSeconds(0.6);
    EXPECT_FALSE(ref) << "gone once its time is used up";
}

TEST(ScreenPieces, TheBackKeyIsSafeWithNoPopups) {
    TestWorld w;
    auto* back = Engine::Get().CreateObject("Back")->AddComponent<BackButton>();
    back->currentScene = SceneName::WorldSelection;
    back->HandleBackButtonPress(); // nothing to open, nothing happens
    back->currentScene = SceneName::Game;
    back->HandleBackButtonPress();
    SUCCEED();
}

TEST(ScreenPieces, TheBackKeyWaitsWhileAPopupWantsItsOwnAnswer) {
    TestWorld w;
    SceneObject* quit = Engine::Get().CreateObject("Quit");
    quit->SetActive(false);
    SceneObject* gift = Engine::Get().CreateObject("Gift");
    auto* back = Engine::Get().CreateObject("Back")->AddComponent<BackButton>();
    back->currentScene = SceneName::WorldSelection;
    back->activePopups.emplace_back(quit);
    back->answerFirst.emplace_back(gift);
    back->HandleBackButtonPress();
    EXPECT_FALSE(quit->ActiveSelf()) << "the gift is open";
    gift->SetActive(false);
    // The lost battle's offer at start-up waits for its answer the same way.
    SceneObject* offer = Engine::Get().CreateObject("Offer");
    offer->AddComponent<ResumeOffer>();
    back->HandleBackButtonPress();
    EXPECT_FALSE(quit->ActiveSelf()) << "the offer is open";
    Engine::Get().Destroy(offer);
    w.Step();
    back->HandleBackButtonPress();
    EXPECT_TRUE(quit->ActiveSelf());
}

TEST(ScreenPieces, TheClockGivesTheUtcDate) {
    const struct {
        long long seconds;
        CivilDate date;
    } cases[] = {{0, {1970, 1, 1}}, {-1, {1969, 12, 31}}, {1735689599, {2024, 12, 31}}, {1735689600, {2025, 1, 1}},
                 {951782400, {2000, 2, 29}}};
    for (const auto& c : cases) {
        CivilDate d = Clock::FromUnixSeconds(c.seconds);
        EXPECT_EQ(d.year, c.date.year) << c.seconds;
        EXPECT_EQ(d.month, c.date.month) << c.seconds;
        EXPECT_EQ(d.day, c.date.day) << c.seconds;
    }
}

} // namespace
