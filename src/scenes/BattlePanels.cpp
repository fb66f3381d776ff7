/*
 * Builds the four battle popups (win, lose, pause and tutorial) out of shared bricks and wires
 * their parts into the screen components. Each Add function makes a root and frame, puts the
 * screen component on the root, fills the frame while storing the parts the screen needs in its
 * fields, then hides the root and returns the screen. Most buttons are only handed over here; the
 * close buttons and the tutorial's back and skip get their actions on the spot. Words are looked
 * up once, while a panel is being built.
 */
#include "scenes/BattlePanels.h"

#include <string>

#include "battle/TheGameConfig.h"
#include "localisation/Localisation.h"
#include "platform/core/Handle.h"
#include "platform/render/PictureId.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenes/PanelBricks.h"
#include "scenes/SceneUi.h"
#include "screens/Screen_Lose.h"
#include "screens/Screen_Pause.h"
#include "screens/Screen_Tutorial.h"
#include "screens/Screen_Win.h"

using namespace platform;
using namespace sceneui;
using namespace panelbricks;

namespace {

// Gives back a plain string, so a label made from it does not follow a later change of language by
// itself; the screen has to set the text again.
std::string T(const char* pKey) { return Localisation::GetString(pKey); }

// The three ways out of a finished or paused battle, in the same places on every panel.
struct WayOut {
    // The order matters: WayOutRow fills these by position, and as all three share a type, a swap
    // would compile and wire the wrong buttons.
    CaptionedButton restart, levels, menu;
};
// pY is measured up from the bottom edge of the frame, because the anchor is {0.5, 0}. The x
// offsets of -310, 0 and 310 keep the row centred for any frame width.
WayOut WayOutRow(SceneObject* pFrame, float pY) {
    return {RoundButton(pFrame, "Button_Restart", {0.5f, 0}, {-310, pY}, 140, "UI/ButtonRestart", T("Restart")),
            RoundButton(pFrame, "Button_LevelSelection", {0.5f, 0}, {0, pY}, 140, "UI/ButtonLevels", T("Level selection")),
            RoundButton(pFrame, "Button_Menu", {0.5f, 0}, {310, pY}, 140, "UI/ButtonMenu", T("Menu"))};
}

// A title on the ribbon across the top of a panel.
RichLabel* Ribbon(SceneObject* pFrame, const char* pPicture, const std::string& pTitle) {
    // Anchored to the middle of the top edge, so it stays there whatever the panel's height. The
    // title is a child of the ribbon and moves with it.
    SceneObject* ribbon = Rect("Ribbon", pFrame, {0.5f, 1}, {0, -20}, {860, 180});
    AddImage(ribbon, pPicture, false);
    return Text(ribbon, "Title", {0.5f, 0.5f}, {0, 18}, {600, 100}, pTitle, 72);
}

} // namespace

// Returns the screen with its panel hidden. The place, level and count texts and the two reward
// amounts start empty, so the screen has to fill them before the panel is worth showing.
Screen_Win* AddWinPanel(SceneObject* pCanvas) {
    PanelRoot p = MakeRoot("Popup_Win", pCanvas, "UI/PanelVictory", {1160, 960});
    SceneObject* frame = p.frame;
    auto* win = p.root->AddComponent<Screen_Win>();
    win->m_txtTitle = Ribbon(frame, "UI/RibbonVictory", T("Victory"));

    // Empty sockets for all three stars; the stars won arrive on top of them one by one.
    const struct {
        float x, y, size;
    } sockets[] = {{-240, -295, 180}, {0, -262, 224}, {240, -295, 180}};
    // The stars are stored left, middle, right, so index 1 is the large one in the centre. That
    // order is the one the screen sees in m_arrObjStar.
    for (int i = 0; i < 3; ++i) {
        SceneObject* socket = Rect("StarSocket_" + std::to_string(i + 1), frame, {0.5f, 1}, {sockets[i].x, sockets[i].y},
                                   {sockets[i].size, sockets[i].size});
        AddImage(socket, "UI/StarEmpty", false);
        // Stretched over its socket, so it takes the socket's size (180 or 224) without numbers of
        // its own. It starts inactive, which leaves the empty socket showing until the star is
        // won.
        SceneObject* star = Stretch("Star", socket);
        AddImage(star, "UI/StarWon", false);
        star->SetActive(false);
        win->m_arrObjStar.push_back(Ref<SceneObject>(star));
    }

    win->m_txtNameWorld = Text(frame, "Text_Place", {0.5f, 1}, {0, -425}, {1000, 70}, "", 52);
    win->m_txtLevel = Text(frame, "Text_Level", {0.5f, 1}, {0, -490}, {600, 60}, "", 44);
    win->m_txtKilled = Text(frame, "Text_Killed", {0.5f, 1}, {-230, -555}, {420, 60}, "", 42);
    win->m_txtMiss = Text(frame, "Text_Miss", {0.5f, 1}, {230, -555}, {420, 60}, "", 42);

    // The reward line: coins left, turned into gems.
    SceneObject* reward = Rect("Reward", frame, {0.5f, 1}, {0, -645}, {900, 90});
    AddImage(reward, "UI/RewardStrip", false);
    auto rewardText = [&](const char* name, float x, float w, const std::string& text) {
        SceneObject* o = Rect(name, reward, {0.5f, 0.5f}, {x, 0}, {w, 70});
        // Words read right to left where the language does; the two amounts are plain numbers.
        Label* l = text.empty() ? AddLabel(o, text, 33) : AddWords(o, text, 33);
        return l;
    };
    // The x offsets count from the middle of the strip and run left to right: word, coin, coins,
    // arrow, gem, gems.
    win->m_txtContent_3 = rewardText("Text_Reward", -300, 260, T("Reward"));
    AddImage(Rect("Icon_Coin", reward, {0.5f, 0.5f}, {-130, 0}, {66, 66}), "UI/IconCoin", false);
    win->m_txtContent_4 = rewardText("Text_Coins", -20, 160, "");
    AddImage(Rect("Arrow", reward, {0.5f, 0.5f}, {105, 0}, {80, 54}), "UI/ArrowReward", false);
    AddImage(Rect("Icon_Gem", reward, {0.5f, 0.5f}, {200, 0}, {70, 70}), "UI/TopBarGem", false);
    win->m_txtContent_5 = rewardText("Text_Gems", 300, 130, "");

    WayOut out = WayOutRow(frame, 150);
    win->m_buRestart = out.restart.button;
    win->m_buLevelSelection = out.levels.button;
    win->m_buMenu = out.menu.button;
    win->m_txtRestart = out.restart.caption;
    win->m_txtLevelSelection = out.levels.caption;
    win->m_txtMenu = out.menu.caption;
    // Hidden only after all the fields are wired, so whoever activates the root finds a complete
    // panel.
    p.root->SetActive(false);
    return win;
}

// Builds three layers: the lose panel itself, the revive offer and the notice that gems are short.
// The two smaller popups hang from this panel's root rather than from the canvas, so they belong
// to it, and each has its own root to show or hide.
Screen_Lose* AddLosePanel(SceneObject* pCanvas) {
    PanelRoot p = MakeRoot("Popup_Lose", pCanvas, "UI/PanelDefeat", {1160, 860});
    SceneObject* frame = p.frame;
    auto* lose = p.root->AddComponent<Screen_Lose>();
    lose->m_txtTitle = Ribbon(frame, "UI/RibbonDefeat", T("Game Over"));

    // The way back into the battle: the revive offer, big in the middle, and the video button.
    CaptionedButton revive = RoundButton(frame, "Button_Revive", {0.5f, 1}, {0, -330}, 250, "UI/ButtonRevive", T("Revive now !"));
    revive.caption->SetFontSize(46);
    // This big button is the one for showing the offer; the purchase has its own button,
    // m_buBuyLife, inside the offer.
    lose->m_buShowScreenNote = revive.button;
    lose->m_WathchVideo = RoundButton(frame, "Button_Video", {0.5f, 1}, {330, -330}, 130, "UI/ButtonVideo", "").button;

    WayOut out = WayOutRow(frame, 150);
    lose->m_buRestart = out.restart.button;
    lose->m_buLevelSelection = out.levels.button;
    lose->m_buMenu = out.menu.button;
    lose->m_txtRestart = out.restart.caption;
    lose->m_txtLevelSelection = out.levels.caption;
    lose->m_txtMenu = out.menu.caption;

    // The revive offer: how many hearts, for how many gems.
    PanelRoot note = MakeRoot("Popup_Revive", p.root, "UI/PanelOffer", {860, 640}, 90);
    SceneObject* offer = note.frame;
    Text(offer, "Title", {0.5f, 1}, {0, -70}, {700, 90}, T("Revive now !"), 62);
    AddImage(Rect("Picture", offer, {0.5f, 1}, {-230, -260}, {220, 200}), "UI/ReviveHeart", false);
    lose->m_txtGetLife_1 = Text(offer, "Text_GetLife_1", {0.5f, 1}, {110, -215}, {460, 60}, T("You'll get"), 44);
    // The count comes from the game config, so the promise follows the setting: a value of 5 gives
    // "5 " and then the translated word. The number comes first in every language.
    lose->m_txtGetLife_2 = Text(offer, "Text_GetLife_2", {0.5f, 1}, {110, -290}, {460, 70},
                                std::to_string(TheGameConfig::NUM_LIFE_WHEN_BUY_LIFE) + " " + T("hearts !"), 54);
    SceneObject* buy = Rect("Button_BuyLife", offer, {0.5f, 0}, {-170, 130}, {300, 130});
    lose->m_buBuyLife = AddButton(buy, "UI/ButtonBuyGem");
    AddImage(Rect("Icon_Gem", buy, {0.5f, 0.5f}, {-60, 4}, {72, 72}), "UI/TopBarGem", false);
    // Left empty here, so the price shown is whatever the screen writes into it.
    lose->_price = Text(buy, "Text_Price", {0.5f, 0.5f}, {45, 4}, {140, 80}, "", 56);
    CaptionedButton closeOffer = WideButton(offer, "Button_Close", {0.5f, 0}, {170, 130}, {300, 130}, "UI/ButtonWideRed", T("Close"));
    lose->_closeText = closeOffer.caption;
    // Given the offer's root, not p.root, so closing the offer leaves the lose panel behind it
    // open.
    CloseOnPress(closeOffer.button, note.root);
    // Hidden separately from the lose panel; otherwise the offer would appear as soon as that
    // panel is activated.
    note.root->SetActive(false);
    lose->m_objScreenNote = note.root;

    // Gems short: say so, and offer the way out.
    PanelRoot broke = MakeRoot("Popup_NoMoney", p.root, "UI/PanelOffer", {820, 560}, 90);
    AddImage(Rect("Picture", broke.frame, {0.5f, 1}, {0, -150}, {200, 170}), "UI/NoMoney", false);
    lose->_noGemsText = Text(broke.frame, "Text_NoGems", {0.5f, 1}, {0, -290}, {740, 80}, T("Not enough gems"), 56);
    CaptionedButton closeBroke = WideButton(broke.frame, "Button_Close", {0.5f, 0}, {-160, 110}, {300, 130}, "UI/ButtonWideRed", T("Close"));
    lose->_close2Text = closeBroke.caption;
    CloseOnPress(closeBroke.button, broke.root);
    // A second button for the same way out, kept in a field of its own because the one in the row
    // belongs to the panel underneath. Its caption is empty, so only the button is kept.
    lose->m_buLevelSelection2 = RoundButton(broke.frame, "Button_LevelSelection", {0.5f, 0}, {190, 130}, 120, "UI/ButtonLevels", "").button;
    broke.root->SetActive(false);
    lose->noMoneyPanel = broke.root;

    p.root->SetActive(false);
    return lose;
}

// Like the win and lose panels, but with a resume button on top and a settings board below, whose
// two switches and tutorial button are handed to the screen.
Screen_Pause* AddPausePanel(SceneObject* pCanvas) {
    PanelRoot p = MakeRoot("Popup_Pause", pCanvas, "UI/PanelPause", {1160, 900});
    SceneObject* frame = p.frame;
    auto* pause = p.root->AddComponent<Screen_Pause>();
    pause->pauseText = Ribbon(frame, "UI/RibbonPause", T("Pause"));

    CaptionedButton resume = RoundButton(frame, "Button_Resume", {0.5f, 1}, {0, -262}, 184, "UI/ButtonResume", T("Resume"));
    resume.caption->SetFontSize(46);
    pause->m_buResume = resume.button;
    pause->m_txtResume = resume.caption;

    // Higher than the 150 used on the win and lose panels, because the settings board takes up the
    // bottom of this frame: 220 high at an offset of 140.
    WayOut out = WayOutRow(frame, 380);
    pause->m_buRestart = out.restart.button;
    pause->m_buLevelSelection = out.levels.button;
    pause->m_buMenu = out.menu.button;
    pause->m_txtRestart = out.restart.caption;
    pause->m_txtLevelSelection = out.levels.caption;
    pause->m_txtMenu = out.menu.caption;

    // The switches and the tutorial, on a darker board of their own.
    SceneObject* board = Rect("Board_Settings", frame, {0.5f, 0}, {0, 140}, {1000, 220});
    AddImage(board, "UI/SettingsBoard", false);
    // The captions of both switches start as a single space and are handed to m_switches below,
    // where their text can be set. Buttons made with an empty caption elsewhere do not keep
    // theirs.
    CaptionedButton music = RoundButton(board, "Button_Music", {0.5f, 0.5f}, {-300, 20}, 130, "UI/SwitchMusic", " ");
    CaptionedButton sound = RoundButton(board, "Button_Sound", {0.5f, 0.5f}, {0, 20}, 130, "UI/SwitchSound", " ");
    CaptionedButton tutorial = RoundButton(board, "Button_Tutorial", {0.5f, 0.5f}, {300, 20}, 130, "UI/ButtonTutorial", T("Tutorial"));
    pause->m_switches.m_buMusic = music.button;
    pause->m_switches.m_buSound = sound.button;
    pause->m_switches.m_txtMusic = music.caption;
    pause->m_switches.m_txtSound = sound.caption;
    pause->m_buTutorial = tutorial.button;
    p.root->SetActive(false);
    return pause;
}

// Shows one picture and one line of text at a time. The picture and text set here are the first
// page, so the panel is right even before the screen turns a page.
Screen_Tutorial* AddTutorialPanel(SceneObject* pCanvas) {
    PanelRoot p = MakeRoot("Popup_Tutorial", pCanvas, "UI/PanelTutorial", {1400, 900});
    SceneObject* frame = p.frame;
    // A little low, so its close button clears the gem counter of the top bar.
    RectTransform::Of(*frame).SetAnchoredPosition({0, -30});
    auto* tutorial = p.root->AddComponent<Screen_Tutorial>();
    // The title is fixed, so the returned label is not kept, unlike on the other panels.
    Ribbon(frame, "UI/RibbonPause", T("Tutorial"));

    SceneObject* picture = Rect("Picture", frame, {0.5f, 0.5f}, {0, 20}, {1040, 520});
    tutorial->m_imSprite = AddImage(picture, "UI/TutorialBuild", false);
    // The first entry repeats the picture already set on the image, so index 0 matches what is
    // shown at the start. The list holds interned ids, which Image::SetSprite takes without
    // another lookup by path.
    tutorial->m_arrSpriteTutorial = {PictureRegistry::Intern("UI/TutorialBuild"), PictureRegistry::Intern("UI/TutorialUpgrade")};
    tutorial->m_txtContent = Text(frame, "Text_Content", {0.5f, 0}, {0, 170}, {1200, 80}, T("HOW TO GET OUR SOLDIERS"), 54);

    Button* back = RoundButton(frame, "Button_Back", {0, 0}, {150, 90}, 120, "UI/ButtonArrowBack", "").button;
    CaptionedButton next = WideButton(frame, "Button_Next", {1, 0}, {-240, 90}, {340, 120}, "UI/ButtonWideGreen", T("Next"));
    // Next is passed to the screen along with its caption, so both its action and its words are
    // the screen's to set; back and skip are wired below and need no fields.
    tutorial->nextButton = next.button;
    tutorial->nextButtonText = next.caption;
    Button* skip = RoundButton(frame, "Button_Skip", {1, 1}, {-50, -50}, 110, "UI/TopBarClose", "").button;
    // The listeners copy this handle instead of holding a bare pointer, so a press after the
    // tutorial is gone fails the test and does nothing.
    Ref<Screen_Tutorial> self(tutorial);
    back->AddListener([self] {
        if (self) self->Button_Back();
    });
    skip->AddListener([self] {
        if (self) self->Button_Skip();
    });
    p.root->SetActive(false);
    return tutorial;
}
