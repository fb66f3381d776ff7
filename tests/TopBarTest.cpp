// The top bar as a screen gets it from its recipe: the counter, the gain/loss text, the popup
// registry and where the back button leads.
#include <gtest/gtest.h>

#include <string>

#include "StorageTestFolder.h"
#include "TestWorld.h"
#include "audio/TheAudio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AppContext.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "scenes/TopBar.h"
#include "wallet/TheBarTop.h"

using namespace platform;

namespace {

// Builds the top bar in a headless world and drives it through its buttons and public calls. The
// fixture puts a preferences file in a temporary folder behind AppContext before any bar exists,
// and adds a sound player whose clicks are read back from the backend's audio events. The first
// three tests get their bar from MakeBar, which also steps a frame; the back-button test builds it
// inside a scene of its own, so that there is a place to leave.
class TopBarTest : public ::testing::Test {
protected:
    TopBarTest() : prefs_(folder_ / "prefs.txt") {
        Log::SetStderr(false);
        prefs_.SetInt("FirstTime", 1);
        prefs_.SetInt("GemUser", 37);
        AppContext::Set(nullptr, &prefs_, nullptr);
    }
    ~TopBarTest() override {
        // The members are destroyed after this body, prefs_ before w, so the context must let go
        // of prefs_ here or the world would be torn down with a dangling pointer in it.
        AppContext::Set(nullptr, nullptr, nullptr);
        Log::SetStderr(true);
    }

    // The screen's sound player, so the buttons' clicks can be counted.
    void AddSoundPlayer() {
        SceneObject* sound = Engine::Get().CreateObject("Sound");
        sound->SetTag("isSound");
        sound->AddComponent<AudioSource>();
        sound->AddComponent<TheAudio>()->m_auClick = &click_;
    }
    // Counts since the audio events were last cleared, and only one-shots of the click file at
    // full volume.
    int Clicks() const {
        int n = 0;
        for (const AudioEvent& e : w.Backend().AudioEvents())
            if (e.kind == AudioEvent::Kind::OneShot && e.file == click_.File() && e.volume == 1.0f) ++n;
        return n;
    }
    TheBarTop* BuildBar(BACK_SCENE back) {
        AddSoundPlayer();
        TopBarLayout layout;
        layout.back = back;
        return AddTopBarToScene(layout);
    }
    TheBarTop* MakeBar() {
        TheBarTop* bar = BuildBar(BACK_SCENE::None);
        w.Step();
        return bar;
    }

    // Mutable because Clicks() is const but needs Backend(), which is not.
    mutable TestWorld w;
    // Must stay above prefs_: the store's path is made from it, and the reverse order of
    // destruction removes the folder only after the store is gone.
    storage_test::TestFolder folder_;
    KeyValueStore prefs_;
    AudioClip click_{"Sounds/Click", "click.ogg", 1};
};

TEST_F(TopBarTest, FirstRunShowsTheStoredBalanceAndSizesTheGainText) {
    TheBarTop* bar = MakeBar();
    EXPECT_EQ(TheBarTop::Instance, bar);
    EXPECT_EQ(bar->m_txtGem->Text(), "37");
    // The quotient is cut, not rounded: 1920 / 35 = 54.86 gives 54, and 1080 / 35 = 30.86 gives
    // 30.
    EXPECT_EQ(bar->m_txtGemAni->FontSize(), 1920 / 35);
    EXPECT_EQ(TheBarTop::FontSizeForWidth(1080), 30);
}

TEST_F(TopBarTest, GainAndLossTextsAndARestartWhileStillRising) {
    TheBarTop* bar = MakeBar();
    SceneObject& ani = *bar->m_objAddAniText;
    const Vec2 rest = RectTransform::Of(ani).AnchoredPosition();

    bar->TurnOnAnimationText(12, true);
    EXPECT_TRUE(ani.ActiveSelf());
    EXPECT_EQ(bar->m_txtGemAni->Text(), "+ 12");
    w.StepSeconds(0.5);
    ASSERT_TRUE(ani.ActiveSelf());
    EXPECT_GT(RectTransform::Of(ani).AnchoredPosition().y, rest.y + 1);

    // A loss while the gain still floats starts the float over from the counter.
    bar->TurnOnAnimationText(5, false);
    EXPECT_EQ(bar->m_txtGemAni->Text(), "- 5");
    EXPECT_FLOAT_EQ(RectTransform::Of(ani).AnchoredPosition().y, rest.y);
    // This is 1.5 s after the first text and 1.0 s after the second. By the check below, a showing
    // is over within 1.5 s, so a timer left from the first text would have hidden the second by
    // now.
    w.StepSeconds(1.0);
    EXPECT_TRUE(ani.ActiveSelf()) << "the restart must give the new text its whole showing";
    w.StepSeconds(0.5);
    EXPECT_FALSE(ani.ActiveSelf());
}

TEST_F(TopBarTest, PopupRegistryAndTheButtonsThatOpenPopups) {
    TheBarTop* bar = MakeBar();
    EXPECT_FALSE(bar->CheckShowingPopup());

    // The wheel registers itself when shown and takes its entry back when hidden.
    bar->m_buSpine->Click();
    EXPECT_TRUE(bar->m_objScreenSpin->ActiveSelf());
    EXPECT_TRUE(bar->CheckShowingPopup());
    bar->m_objScreenSpin->SetActive(false);
    EXPECT_FALSE(bar->CheckShowingPopup());
    EXPECT_TRUE(bar->m_listShowingPopup.empty());

    bar->m_buSetting->Click();
    bar->m_Quit->Click();
    EXPECT_TRUE(bar->m_objScreenSetting->ActiveSelf());
    EXPECT_TRUE(bar->m_objScreenQuit->ActiveSelf());
    // One click each for the wheel, the settings and quit; hiding the wheel through SetActive adds
    // none.
    EXPECT_EQ(Clicks(), 3);
    // The like button has no page to open, so it does nothing at all.
    bar->m_buLike->Click();
    EXPECT_EQ(Clicks(), 3);
}

TEST_F(TopBarTest, BackButtonTargets) {
    struct Case {
        BACK_SCENE back;
        const char* loads; // "" = stays
    } cases[] = {{BACK_SCENE::None, ""},
                 {BACK_SCENE::Menu, "Menu"},
                 {BACK_SCENE::LevelSelection, "WorldSelection"},
                 {BACK_SCENE::WorlSelection, ""},
                 {BACK_SCENE::Gameplay, "Gameplay"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.back));
        Engine& e = Engine::Get();
        // Every possible target exists as an empty scene, so a wrong turn shows up as a wrong
        // scene name. LevelSelection, for one, must lead to WorldSelection and not to its
        // namesake.
        for (const char* name : {"Menu", "WorldSelection", "LevelSelection", "Gameplay"})
            e.RegisterScene(name, [] {});
        e.RegisterScene("Here", [this, &c] { BuildBar(c.back); });
        ASSERT_TRUE(e.LoadSceneNow("Here"));
        w.Step();
        // Each pass expects exactly one click, also where the bar stays put, so the count starts
        // from zero.
        w.Backend().ClearAudioEvents();

        TheBarTop::Instance->m_buBack->Click();
        w.Step(2);
        // The first character of an empty string is zero, so those rows expect to be in Here
        // still.
        EXPECT_EQ(e.ActiveSceneName(), *c.loads ? std::string(c.loads) : std::string("Here"));
        EXPECT_EQ(Clicks(), 1);
    }
}

} // namespace
