/*
 * Builds the settings popup, with its nested reset question, and the quit popup, and ties each to
 * its screen component. Both recipes run alike: MakeRoot gives a hidden root and a frame, the
 * component goes on the root, and labels and buttons are stored in its fields. Closing and the
 * quit popup's answers are wired here with listeners, while the music, sound and reset buttons are
 * only handed to Screen_Setting. Each function returns the component with its root still hidden.
 */
#include "scenes/MetaPopups.h"

#include <string>

#include "localisation/Localisation.h"
#include "platform/core/Handle.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenes/PanelBricks.h"
#include "scenes/SceneUi.h"
#include "screens/Screen_Quit.h"
#include "screens/Screen_Setting.h"

using namespace platform;
using namespace sceneui;
using namespace panelbricks;

namespace {
// The lookup runs once, while the popup is being built, so the label receives the finished text
// and not the key.
std::string T(const char* pKey) { return Localisation::GetString(pKey); }
} // namespace

Screen_Setting* AddSettingsPopup(SceneObject* pCanvas) {
    PanelRoot p = MakeRoot("Popup_Setting", pCanvas, "UI/TopBarPopupFrame", {900, 640});
    SceneObject* frame = p.frame;
    auto* setting = p.root->AddComponent<Screen_Setting>();
    setting->titleSettingtext = Text(frame, "Title", {0.5f, 1}, {0, -80}, {700, 100}, T("Setting"), 64);

    // A single space is not an empty string, so RoundButton still makes a caption for the music
    // and sound buttons. With "" the caption would be null and the resize loop below would
    // dereference it.
    CaptionedButton music = RoundButton(frame, "Button_Music", {0.5f, 1}, {-265, -260}, 150, "UI/SwitchMusic", " ");
    CaptionedButton sound = RoundButton(frame, "Button_Sound", {0.5f, 1}, {0, -260}, 150, "UI/SwitchSound", " ");
    // The columns stand 265 apart, but RoundButton makes its caption 150 + 160 = 310 wide, which
    // would overlap the neighbour; the loop's 250 leaves a gap of 15.
    CaptionedButton reset = RoundButton(frame, "Button_ResetGame", {0.5f, 1}, {265, -260}, 150, "UI/ButtonReset", T("Reset"));
    // Three captions side by side: each keeps to its own column and shrinks to fit it.
    for (const CaptionedButton* b : {&music, &sound, &reset}) RectTransform::Of(b->caption->GameObject()).SetSize(250, 52);
    setting->m_switches.m_buMusic = music.button;
    setting->m_switches.m_buSound = sound.button;
    setting->m_switches.m_txtMusic = music.caption;
    setting->m_switches.m_txtSound = sound.caption;
    setting->m_buResetGame = reset.button;
    setting->m_txtResetGame = reset.caption;

    CaptionedButton close = WideButton(frame, "Button_Close", {0.5f, 0}, {0, 92}, {340, 120}, "UI/ButtonWide", T("Close"));
    setting->closeText = close.caption;
    Ref<Screen_Setting> self(setting);
    Ref<SceneObject> root(p.root);
    // The listener outlives this function, so it copies the handles and tests both at press time
    // instead of keeping raw pointers.
    close.button->AddListener([self, root] {
        if (self && root) self->HideScreen(root.Get());
    });

    // The question before a reset; "No" is the safe answer and sits where the finger already is.
    PanelRoot ask = MakeRoot("Popup_ResetConfirm", p.root, "UI/PanelOffer", {820, 520}, 110);
    AddImage(Rect("Picture", ask.frame, {0.5f, 1}, {0, -95}, {110, 110}), "UI/ButtonReset", false);
    setting->m_txtResetQuestion = Text(ask.frame, "Text_Question", {0.5f, 0.5f}, {0, 0}, {720, 180}, T("ResetConfirmation"), 44);
    setting->m_txtResetQuestion->SetWrap(true);
    CaptionedButton yes = WideButton(ask.frame, "Button_Yes", {0.5f, 0}, {-180, 100}, {300, 120}, "UI/ButtonWideRed", T("Yes"));
    CaptionedButton no = WideButton(ask.frame, "Button_No", {0.5f, 0}, {180, 100}, {300, 120}, "UI/ButtonWideGreen", T("No"));
    setting->m_objResetConfirm = ask.root;
    setting->m_buResetYes = yes.button;
    setting->m_buResetNo = no.button;
    setting->m_txtResetYes = yes.caption;
    setting->m_txtResetNo = no.caption;
    // The question hangs under the settings root but is hidden on its own, so that showing the
    // settings does not bring it up.
    ask.root->SetActive(false);

    p.root->SetActive(false);
    return setting;
}

Screen_Quit* AddQuitPopup(SceneObject* pCanvas) {
    PanelRoot p = MakeRoot("Popup_Quit", pCanvas, "UI/TopBarPopupFrame", {900, 640});
    SceneObject* frame = p.frame;
    auto* quit = p.root->AddComponent<Screen_Quit>();
    quit->titleQuit = Text(frame, "Title", {0.5f, 1}, {0, -80}, {700, 100}, T("Quit"), 64);
    quit->m_txtContent = Text(frame, "Text_Question", {0.5f, 0.5f}, {0, 105}, {760, 140}, T("ExitConfirmation"), 48);
    quit->m_txtContent->SetWrap(true);

    CaptionedButton yes = WideButton(frame, "Button_Yes", {0.5f, 0}, {-200, 120}, {300, 130}, "UI/ButtonWideGreen", T("Yes"));
    CaptionedButton no = WideButton(frame, "Button_No", {0.5f, 0}, {200, 120}, {300, 130}, "UI/ButtonWideRed", T("No"));
    quit->yesText = yes.caption;
    quit->noText = no.caption;
    CaptionedButton like = RoundButton(frame, "Button_Like", {0.5f, 0.5f}, {0, -15}, 90, "UI/TopBarLike", T("Like us"));
    Button* close = RoundButton(frame, "Button_Close", {1, 1}, {-40, -40}, 100, "UI/TopBarClose", "").button;

    Ref<Screen_Quit> self(quit);
    Ref<SceneObject> root(p.root);
    yes.button->AddListener([self] {
        if (self) self->Button_Quit();
    });
    // Both buttons dismiss the popup in the same way. The lambda copies the handles and not b, so
    // it does not depend on the loop variable.
    for (Button* b : {no.button, close})
        b->AddListener([self, root] {
            if (self && root) self->HidePopup(root.Get());
        });
    like.button->AddListener([self] {
        if (self) self->Button_LikeUs();
    });
    p.root->SetActive(false);
    return quit;
}
