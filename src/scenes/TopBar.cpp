/*
 * Builds the bar on two root canvases, a lower one for the gem counter and buttons and a higher
 * one for the settings and quit popups. Everything is then handed to a single TheBarTop component,
 * and no button gets a listener here. MakeGemCounterButton works on a finished bar and finds the
 * counter by going up from the gem text, so it relies on the nesting made here.
 */
#include "scenes/TopBar.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichLabel.h"
#include "wallet/TheBarTop.h"
#include "wallet/TheRiseAndFade.h"
#include "scenes/CheatsPanel.h"
#include "scenes/SceneUi.h"
#include "scenes/MetaPopups.h"
#include "scenes/WheelPopup.h"
#include "screens/Screen_Quit.h"
#include "screens/Screen_Setting.h"

using namespace platform;
using namespace sceneui;

namespace {

// Over the screen's panels (sorting 10), under the popups of the bar itself.
constexpr int ORDER_BAR = 11;
constexpr int ORDER_POPUPS = 30;

constexpr float BUTTON = 100; // the round buttons, canvas pixels
const Color kGain = Color::Rgba8(242, 185, 15);

template <class L = Label>
L* AddText(SceneObject* o, const std::string& text, float size, Color color = kParchment) {
    L* l = o->AddComponent<L>();
    l->SetText(text);
    l->SetFontSize(size);
    l->SetColor(color);
    l->SetOutline(true);
    return l;
}

// The position is the offset from the anchor point, so buttons anchored at the right edge need a
// negative x.
Button* RoundButton(const char* name, SceneObject* parent, Vec2 anchor, Vec2 pos, const char* face) {
    SceneObject* o = Rect(name, parent, anchor, pos, {BUTTON, BUTTON});
    AddImage(o, face, true);
    return o->AddComponent<Button>();
}

} // namespace

TheBarTop* AddTopBarToScene(const TopBarLayout& pLayout) {
    Engine& e = Engine::Get();

    SceneObject* canvas = Stretch("Canvas_TopBar", nullptr);
    canvas->AddComponent<Canvas>()->SetSortingOrder(ORDER_BAR);
    SceneObject* popups = Stretch("Canvas_TopBarPopups", nullptr);
    popups->AddComponent<Canvas>()->SetSortingOrder(ORDER_POPUPS);

    // ---- the gem counter ----
    SceneObject* gem = Rect("Gem", canvas, {0.5f, 1}, {pLayout.gemX, pLayout.gemY}, {240, 84});
    AddImage(gem, "UI/TopBarGemPanel", false);
    AddImage(Rect("Icon", gem, {0, 0.5f}, {42, 0}, {76, 76}), "UI/TopBarGem", false);
    auto* gemText = AddText<RichLabel>(Rect("Text_Gem", gem, {0, 0.5f}, {145, 0}, {150, 70}), "0", 50);

    // The gain/loss text floats up from under the counter.
    SceneObject* ani = Rect("AddAniText", canvas, {0.5f, 1}, {pLayout.gemX + 20, pLayout.gemY - 80}, {240, 70});
    Label* aniText = AddText(Stretch("Text", ani), "", 54, kGain);
    // The effect sits on the outer box and the label is its child, so the text travels with the
    // box.
    auto* rise = ani->AddComponent<TheRiseAndFade>();
    rise->m_fTimeLife = 1.2f;
    rise->m_fRise = 70;
    ani->SetActive(false);

    // ---- the buttons ----
    SceneObject* row = Stretch("Buttons", canvas);
    // Centres are 120 apart, counted from the nearer top corner. Buttons 100 wide thus leave gaps
    // of 20, and 30 to the screen's edge.
    Button* back = RoundButton("Button_Back", row, {0, 1}, {80, -60}, "UI/TopBarBack");
    Button* like = RoundButton("Button_Like", row, {0, 1}, {200, -60}, "UI/TopBarLike");
    Button* quit = RoundButton("Button_Quit", row, {1, 1}, {-80, -60}, "UI/TopBarQuit");
    Button* setting = RoundButton("Button_Setting", row, {1, 1}, {-200, -60}, "UI/TopBarSettings");
    Button* spin = nullptr;
    if (pLayout.wheel) spin = RoundButton("Button_Spin", row, {1, 1}, {-320, -60}, "UI/TopBarWheel");
    // Hiding the row leaves the buttons in place, so the pointers given to the bar below still
    // refer to real objects.
    row->SetActive(pLayout.buttons);

    // Without a wheel both this and the spin button are null, and the bar receives both as null.
    SceneObject* screenSpin = pLayout.wheel ? AddWheelPopup() : nullptr;
    SceneObject* screenSetting = &AddSettingsPopup(popups)->GameObject();
    SceneObject* screenQuit = &AddQuitPopup(popups)->GameObject();

    SceneObject* holder = e.CreateObject("BarTop");
    auto* bar = holder->AddComponent<TheBarTop>();
    bar->m_eBackScene = pLayout.back;
    bar->m_buLike = like;
    bar->m_buSpine = spin;
    bar->m_buSetting = setting;
    bar->m_Quit = quit;
    bar->m_buBack = back;
    bar->m_objScreenSetting = screenSetting;
    bar->m_objScreenQuit = screenQuit;
    bar->m_objScreenSpin = screenSpin;
    bar->m_objAddAniText = ani;
    bar->m_txtGem = gemText;
    bar->m_txtGemAni = aniText;
    bar->m_listShowingPopup = {};
    AddCheatsPanelToScene();
    return bar;
}

Button* MakeGemCounterButton(TheBarTop& pBar) {
    Label* text = pBar.m_txtGem.Get();
    // The text's parent is the "Gem" panel. A missing text or parent gives null before anything is
    // changed.
    Transform* counter = text ? text->GetTransform().Parent() : nullptr;
    if (!counter) return nullptr;
    SceneObject& panel = counter->GameObject();
    // The panel's picture was made without taking presses, so it must be switched on for the new
    // button to be hit.
    if (Image* face = panel.GetComponent<Image>()) face->SetRaycastTarget(true);
    // The badge takes no presses itself, which leaves them to the panel. Call this once per bar,
    // as each call adds another badge and another Button.
    AddImage(Rect("Plus", &panel, {1, 0.5f}, {-6, 0}, {52, 52}), "UI/TopBarPlus", false);
    return panel.AddComponent<Button>();
}
