// The pause panel and the settings popup: their buttons, the music and sound switches (stored,
// heard at once, kept across a restart, one handler however often the popup opens) and the reset
// of all progress, which asks first and clears every world.
#include <filesystem>
#include <string>

#include "ScreenHarness.h"
#include "levels/CurrentWorldProgress.h"
#include "levels/ThePathDataManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/storage/PersistentFolder.h"
#include "platform/ui/Image.h"
#include "screens/Screen_Setting.h"
#include "screens/Screen_Tutorial.h"
#include "wallet/TheBarTop.h"

using namespace platform;

namespace {

SceneObject* PausePanel() { return TheGameStatus::Instance->m_objPause.Get(); }

// Starts the battle and then pauses it. The && keeps that order and gives false when a tap finds
// no button or when the game did not end up in Pausing.
bool Paused(ScreenHarness& h) {
    return h.Tap("Button_Start") && h.Tap("Button_Pause") && TheGameStatus::Instance->m_eGamestatus == Pausing;
}

// A missing button gives a default colour, so the comparison fails instead of the test crashing. A
// button that is found must carry an Image.
Color FaceOf(const char* pButton, SceneObject* pRoot) {
    SceneObject* b = pRoot->FindInDescendants(pButton);
    return b ? b->GetComponent<Image>()->GetColor() : Color{};
}

// The caption is the first Label below the button; a missing button or label gives empty text,
// which matches none of the expected captions.
std::string CaptionOf(const char* pButton, SceneObject* pRoot) {
    SceneObject* b = pRoot->FindInDescendants(pButton);
    Label* l = b ? b->GetComponentInChildren<Label>() : nullptr;
    return l ? l->Text() : "";
}

} // namespace

TEST(PausePanel, BlocksTheMapOpensTheTutorialWithoutResumingAndResumes) {
    ScreenHarness h("pause-resume");
    ASSERT_TRUE(Paused(h));
    EXPECT_TRUE(Main_Gameplay::m_bShowPopUp) << "taps on the map are ignored";
    EXPECT_EQ(GameTime::TimeScale(), 0.0f);
    ASSERT_TRUE(h.Tap("Button_Tutorial", PausePanel()));
    SceneObject* tutorial = Main_Gameplay::Instance->m_objPopupTutorial.Get();
    EXPECT_TRUE(tutorial->ActiveSelf());
    EXPECT_EQ(GameTime::TimeScale(), 0.0f) << "the tutorial opens over the pause";
    // Skipping the tutorial returns to the pause panel with time still stopped. Resume is what
    // sets the status to Playing, the time scale to 1 and lets the map take taps again.
    ASSERT_TRUE(h.Tap("Button_Skip", tutorial));
    EXPECT_TRUE(PausePanel()->ActiveSelf());
    ASSERT_TRUE(h.Tap("Button_Resume", PausePanel()));
    EXPECT_EQ(TheGameStatus::Instance->m_eGamestatus, Playing);
    EXPECT_EQ(GameTime::TimeScale(), 1.0f);
    EXPECT_FALSE(Main_Gameplay::m_bShowPopUp);
    EXPECT_FALSE(PausePanel()->ActiveSelf());
}

// Each way out starts from a scale of 0, which is global and would freeze the next scene if it
// stayed. Every case builds a new harness because the tap leaves the paused battle behind. Restart
// stays in Gameplay, so the flag is false there and true for the other two.
TEST(PausePanel, TheWaysOutRunAtFullSpeedAndOnlyLeavingTheBattleRestartsTheMenuTune) {
    const struct {
        const char* button;
        const char* scene;
        bool fromGame;
    } cases[] = {{"Button_Restart", "Gameplay", false},
                 {"Button_LevelSelection", "LevelSelection", true},
                 {"Button_Menu", "WorldSelection", true}};
    for (const auto& c : cases) {
        ScreenHarness h(std::string("pause-") + c.button);
        ASSERT_TRUE(Paused(h));
        ASSERT_TRUE(h.Tap(c.button, PausePanel()));
        EXPECT_EQ(Engine::Get().ActiveSceneName(), c.scene);
        EXPECT_EQ(GameTime::TimeScale(), 1.0f) << c.button;
        ASSERT_NE(TheAudio::Instance_Mu, nullptr);
        EXPECT_EQ(TheAudio::Instance_Mu->IsFromGameScene, c.fromGame) << c.button;
    }
}

TEST(PausePanel, MusicMutedHereStaysMutedAfterARestartAndAfterANewRun) {
    ScreenHarness h("pause-music");
    ASSERT_TRUE(Paused(h));
    EXPECT_EQ(CaptionOf("Button_Music", PausePanel()), "Music on");
    ASSERT_TRUE(h.Tap("Button_Music", PausePanel()));
    EXPECT_TRUE(TheAudio::Instance_Mu->isMute()) << "heard at once";
    EXPECT_EQ(h.Prefs().GetInt("Music", -1), 0);
    EXPECT_EQ(CaptionOf("Button_Music", PausePanel()), "Music off");
    // A muted switch is dimmed: its face drops to 0.5.
    EXPECT_EQ(FaceOf("Button_Music", PausePanel()).r, 0.5f);

    // The sound switch clicks before it goes quiet.
    h.World().Backend().ClearAudioEvents();
    ASSERT_TRUE(h.Tap("Button_Sound", PausePanel()));
    EXPECT_EQ(h.Sounds("Click"), 1);
    EXPECT_TRUE(TheAudio::Instance_So->isMute());
    EXPECT_EQ(h.Prefs().GetInt("Sound", -1), 0);
    // Sound goes back on while music stays off, so the new run below has to read two different
    // stored values and cannot pass by muting or unmuting both.
    ASSERT_TRUE(h.Tap("Button_Sound", PausePanel()));
    EXPECT_FALSE(TheAudio::Instance_So->isMute());

    ASSERT_TRUE(h.Tap("Button_Restart", PausePanel()));
    ASSERT_TRUE(Paused(h));
    EXPECT_TRUE(TheAudio::Instance_Mu->isMute());
    EXPECT_EQ(CaptionOf("Button_Music", PausePanel()), "Music off");

    // A new run: fresh players read the stored switch.
    Engine::Get().Reset();
    GameLaunch launch;
    launch.world = 1;
    launch.level = 2;
    // The same harness opens the game again, so the stored switches survive while the engine's
    // objects are new.
    ASSERT_TRUE(h.Open(launch));
    ASSERT_NE(TheAudio::Instance_Mu, nullptr);
    EXPECT_TRUE(TheAudio::Instance_Mu->isMute());
    EXPECT_FALSE(TheAudio::Instance_So->isMute());
    // The run was reset while paused, and the scale is global, so it is set to 1 for whatever test
    // comes next.
    GameTime::SetTimeScale(1);
}

namespace {

// Opens level selection, waits out the fade so that taps land, and fetches the popup. Closing only
// hides the popup, so the pointer stays good until another scene loads. Open and Close are true
// only when the tap landed and the popup really changed.
struct Settings {
    ScreenHarness h;
    SceneObject* popup = nullptr;
    explicit Settings(const char* name) : h(name, 1, "LevelSelection") {
        EXPECT_TRUE(h.Opened());
        h.World().StepSeconds(1.0); // the fade
        popup = TheBarTop::Instance->m_objScreenSetting.Get();
    }
    bool Open() { return h.Tap("Button_Setting") && popup->ActiveSelf(); }
    bool Close() { return h.Tap("Button_Close", popup) && !popup->ActiveSelf(); }
};

// World numbers count from 0 here: pWorld 2 is the third world. The three stars are a mark that
// the reset test looks for afterwards.
void WriteProgress(PersistentFolder& pFolder, int pWorld) {
    pFolder.WriteTextAtomic(ThePathDataManager::GetFileName_UserData(pWorld), "<World><Level><Star>3</Star></Level></World>");
}

} // namespace

TEST(SettingsPopup, SwitchesFlipOnceAfterReopeningAndThePopupCountsAsOpen) {
    Settings s("settings-reopen");
    ASSERT_NE(s.popup, nullptr);
    ASSERT_TRUE(s.Open());
    EXPECT_TRUE(TheBarTop::Instance->CheckShowingPopup());
    ASSERT_TRUE(s.Close());
    EXPECT_FALSE(TheBarTop::Instance->CheckShowingPopup());
    ASSERT_TRUE(s.Open());
    // The popup has been opened twice by now. A handler added on each opening would make two, and
    // one tap would then mute and unmute, leaving the music on with two clicks.
    Button* music = s.popup->FindInDescendants("Button_Music")->GetComponent<Button>();
    EXPECT_EQ(music->ListenerCount(), 1);
    s.h.World().Backend().ClearAudioEvents();
    ASSERT_TRUE(s.h.Tap("Button_Music", s.popup));
    EXPECT_TRUE(TheAudio::Instance_Mu->isMute()) << "one tap, one flip";
    EXPECT_EQ(s.h.Sounds("Click"), 1);
    EXPECT_EQ(CaptionOf("Button_Music", s.popup), "Music off");
    EXPECT_EQ(s.h.Prefs().GetInt("Music", -1), 0);
    ASSERT_TRUE(s.Close());
    ASSERT_TRUE(s.Open());
    EXPECT_EQ(CaptionOf("Button_Music", s.popup), "Music off");
}

// Worlds 1 and 3 have files and world 2 has none, so a reset that stopped at the first gap would
// leave world 3 behind. Gems, the star list in memory and the player's mute are set as well, each
// to something a fresh game would not have.
TEST(SettingsPopup, ResetAsksFirstThenClearsEveryWorldTheStoreAndTheProgressInMemory) {
    Settings s("settings-reset");
    PersistentFolder& folder = s.h.Folder();
    const auto name = [](int w) { return ThePathDataManager::GetFileName_UserData(w); };
    WriteProgress(folder, 0);
    WriteProgress(folder, 2);
    ASSERT_TRUE(folder.Delete(name(1))) << "world 2's file missing in the middle";
    s.h.SetGems(77);
    CurrentWorldProgress::m_ListStart = {3, 2};
    // Muted on the source itself and not through the switch, so the last check shows that the
    // reset reaches the live player too.
    TheAudio::Instance_Mu->m_audioSource->SetMute(true);

    ASSERT_TRUE(s.Open());
    ASSERT_TRUE(s.h.Tap("Button_ResetGame", s.popup));
    SceneObject* ask = s.popup->FindInDescendants("Popup_ResetConfirm");
    ASSERT_TRUE(ask && ask->ActiveSelf()) << "one tap only asks";
    EXPECT_TRUE(folder.Exists(name(0)));
    EXPECT_EQ(s.h.StoredGems(), 77);
    ASSERT_TRUE(s.h.Tap("Button_No", ask));
    EXPECT_FALSE(ask->ActiveSelf());
    EXPECT_TRUE(folder.Exists(name(2)));

    ASSERT_TRUE(s.h.Tap("Button_ResetGame", s.popup));
    // The answer's tap: the reset runs on the release, the menu loads at the end of that frame.
    SceneObject* yes = ask->FindInDescendants("Button_Yes");
    // The point is worked out while the button still exists. After the two frames the scene has
    // changed, so the popup's pointers are not used again.
    Vec2 c = RectTransform::Of(*yes).ScreenCenter();
    s.h.TapScreen(c.x, c.y);
    s.h.World().Step(2);
    EXPECT_EQ(Engine::Get().ActiveSceneName(), "Menu");
    // The check looks for the old stars, not for the file: a missing file reads as empty text, and
    // one written anew without three stars passes too.
    for (int w : {0, 2})
        EXPECT_EQ(folder.ReadText(name(w)).value_or("").find("<Star>3</Star>"), std::string::npos) << "world " << w + 1;
    EXPECT_TRUE(CurrentWorldProgress::m_ListStart.empty());
    EXPECT_FALSE(TheAudio::Instance_Mu->isMute()) << "a fresh game starts with music";
}

// Calls the reset directly, without the popup. The cases are no gap, a gap in the middle, no files
// at all, and {1, 5}, where the first world is missing and three more are missing between the two.
// All eight names are deleted first so that just the listed files exist. The gem key has to be
// gone, not set to zero.
TEST(SettingsPopup, ResetDeletesEveryProgressFileWhateverTheGaps) {
    const struct {
        std::vector<int> present;
    } cases[] = {{{0, 1, 2}}, {{0, 2}}, {{}}, {{1, 5}}};
    for (const auto& c : cases) {
        Settings s("settings-files");
        PersistentFolder& folder = s.h.Folder();
        for (int w = 0; w < 8; ++w) folder.Delete(ThePathDataManager::GetFileName_UserData(w));
        for (int w : c.present) WriteProgress(folder, w);
        s.h.SetGems(40);
        Screen_Setting::ResetGame();
        for (int w = 0; w < 8; ++w) EXPECT_FALSE(folder.Exists(ThePathDataManager::GetFileName_UserData(w))) << "world " << w + 1;
        EXPECT_FALSE(s.h.Prefs().HasKey("GemUser"));
    }
}
