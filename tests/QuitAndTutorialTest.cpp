// The quit question and the two-page tutorial.
#include <string>

#include "ScreenHarness.h"
#include "platform/core/AppContext.h"
#include "platform/ui/Image.h"
#include "screens/Screen_Quit.h"
#include "screens/Screen_Tutorial.h"
#include "wallet/TheBarTop.h"

using namespace platform;

// Drives the quit popup and the tutorial through ScreenHarness, which opens a scene, taps buttons
// by name and gives access to a backend that records opened addresses and sounds. The link test
// calls the link function directly, while the others tap through a popup step by step, so each
// check depends on the taps before it. The tutorial tests share a small struct that reads the
// caption, button text and picture currently shown.
TEST(QuitPopup, TheLikeLinkOpensOnlyAWebAddress) {
    ScreenHarness h("quit-links", 1, "LevelSelection");
    const struct {
        const char* link;
        bool opens;
    } cases[] = {{"", false},
                 {"https://siegeline.example/like", true},
                 {"http://a.example", true},
                 {"HTTPS://A.EXAMPLE/", true},
                 {"https://", false},
                 {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false},
                 {"ftp://a.example", false},
                 {" https://a.example", false},
                 {"https://a.example/x y", false},
                 {"https://a.example/\n--flag", false}};
    for (const auto& c : cases) {
        // The list of opened addresses grows over the whole loop, so each case compares against
        // the size just before its own call.
        const size_t before = h.World().Backend().OpenedUrls().size();
        Screen_Quit::OpenLikeLink(c.link);
        EXPECT_EQ(h.World().Backend().OpenedUrls().size(), before + (c.opens ? 1 : 0)) << '"' << c.link << '"';
    }
}

TEST(QuitPopup, CountsAmongTheBarsPopupsNoHidesItAndYesQuits) {
    ScreenHarness h("quit-answers", 1, "LevelSelection");
    ASSERT_TRUE(h.Opened());
    h.World().StepSeconds(1.0);
    SceneObject* quit = TheBarTop::Instance->m_objScreenQuit.Get();
    ASSERT_TRUE(h.Tap("Button_Quit"));
    ASSERT_TRUE(quit->ActiveSelf());
    EXPECT_TRUE(TheBarTop::Instance->CheckShowingPopup()) << "the level buttons behind ignore taps";
    ASSERT_TRUE(h.Tap("Button_No", quit));
    EXPECT_FALSE(quit->ActiveSelf());
    EXPECT_FALSE(TheBarTop::Instance->CheckShowingPopup());
    EXPECT_FALSE(AppContext::QuitRequested());

    // The edition has no like page: the button only clicks.
    ASSERT_TRUE(h.Tap("Button_Quit"));
    // Drops the sounds of the earlier taps, so the single click counted below belongs to the like
    // button.
    h.World().Backend().ClearAudioEvents();
    ASSERT_TRUE(h.Tap("Button_Like", quit));
    EXPECT_EQ(h.Sounds("Click"), 1);
    EXPECT_TRUE(h.World().Backend().OpenedUrls().empty());

    ASSERT_TRUE(h.Tap("Button_Yes", quit));
    EXPECT_TRUE(AppContext::QuitRequested());
    // The request is held in AppContext, not in the harness, and would otherwise still be set for
    // later tests in the same process.
    AppContext::ClearQuit();
}

namespace {

struct Tutorial {
    ScreenHarness h;
    SceneObject* popup = nullptr;
    Screen_Tutorial* tutorial = nullptr;
    // The harness member is built first, because the popup is looked up through
    // Main_Gameplay::Instance, which needs the opened scene. EXPECT is used since the ASSERT
    // macros cannot be used in a constructor.
    explicit Tutorial(const char* name) : h(name, 1) {
        EXPECT_TRUE(h.Opened());
        popup = Main_Gameplay::Instance->m_objPopupTutorial.Get();
        tutorial = popup->GetComponent<Screen_Tutorial>();
    }
    std::string Caption() const { return tutorial->m_txtContent->Text(); }
    std::string Button() const { return tutorial->nextButtonText->Text(); }
    PictureId Picture() const { return tutorial->m_imSprite->Sprite(); }
};

} // namespace

TEST(TutorialPopup, PagesOnClosesFromTheLastPageAndStartsOverWhenReopened) {
    Tutorial t("tutorial-pages");
    ASSERT_TRUE(t.popup->ActiveSelf()) << "the first level opens it by itself";
    const std::vector<PictureId> pictures = t.tutorial->m_arrSpriteTutorial;
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(t.Caption(), "HOW TO GET OUR SOLDIERS");
    EXPECT_EQ(t.Button(), "Next");
    EXPECT_EQ(t.Picture(), pictures[0]);

    ASSERT_TRUE(t.h.Tap("Button_Next", t.popup));
    EXPECT_EQ(t.tutorial->m_fIndex, 1);
    EXPECT_EQ(t.Picture(), pictures[1]);
    EXPECT_EQ(t.Caption(), "HOW TO UPGRADE SOLDIERS!");
    EXPECT_EQ(t.Button(), "Close");
    ASSERT_TRUE(t.h.Tap("Button_Back", t.popup));
    EXPECT_EQ(t.Picture(), pictures[0]);
    EXPECT_EQ(t.Button(), "Next") << "the forward button always matches the page";
    ASSERT_TRUE(t.h.Tap("Button_Back", t.popup));
    EXPECT_EQ(t.tutorial->m_fIndex, 1) << "back from the first page wraps to the last";
    EXPECT_EQ(t.Caption(), "HOW TO UPGRADE SOLDIERS!");
    // Reaching the last page by wrapping backwards counts the same: Next closes the popup from
    // index 1 whichever way the player got there.
    ASSERT_TRUE(t.h.Tap("Button_Next", t.popup));
    EXPECT_FALSE(t.popup->ActiveSelf());

    // Reopened (from the pause panel, say) it starts on the first page, with one handler.
    t.popup->SetActive(true);
    // The popup was closed on index 1, so showing it again must reset the page.
    EXPECT_EQ(t.tutorial->m_fIndex, 0);
    EXPECT_EQ(t.Picture(), pictures[0]);
    EXPECT_EQ(t.Caption(), "HOW TO GET OUR SOLDIERS");
    // Opening must not stack up handlers: with two, a single tap would go from page 0 to 1 and
    // then close at once.
    EXPECT_EQ(t.tutorial->nextButton->ListenerCount(), 1);
    ASSERT_TRUE(t.h.Tap("Button_Next", t.popup));
    EXPECT_EQ(t.tutorial->m_fIndex, 1);
    ASSERT_TRUE(t.h.Tap("Button_Next", t.popup));
    EXPECT_FALSE(t.popup->ActiveSelf());
}

TEST(TutorialPopup, FewerPicturesThanPagesStillPageAndClose) {
    for (size_t count : {0u, 1u}) {
        Tutorial t(("tutorial-short-" + std::to_string(count)).c_str());
        // The popup already opened by itself with both pictures, so it is hidden, given the
        // shorter list and shown again to start from page 0.
        t.popup->SetActive(false);
        t.tutorial->m_arrSpriteTutorial.resize(count);
        t.popup->SetActive(true);
        // The page count does not follow the picture list: even with 0 pictures the first tap
        // reaches the second page and the next one closes.
        ASSERT_TRUE(t.h.Tap("Button_Next", t.popup));
        EXPECT_EQ(t.Caption(), "HOW TO UPGRADE SOLDIERS!");
        EXPECT_EQ(t.Button(), "Close");
        ASSERT_TRUE(t.h.Tap("Button_Next", t.popup));
        EXPECT_FALSE(t.popup->ActiveSelf()) << count << " pictures";
    }
}
