/*
 * Fills the panels that the battle scene has already made: the tower menu, the tower panel, the
 * gem shop and the purchase panel. AddTowerMenuToScene takes each from the handles in
 * Main_Gameplay and TheGameStatus, and passes it to its own fill function. The menu and the tower
 * panel get a KeepBesideMapPoint, which asks a callback for its target on every update and moves
 * the panel beside it. The two shop panels share one SceneTexts, which is translated after both
 * are filled.
 */
#include "scenes/TowerMenu.h"

#include <algorithm>
#include <functional>
#include <string>

#include "battle/Main_Gameplay.h"
#include "battle/TheGameStatus.h"
#include "effects/TheTimeLife.h"
#include "levels/LevelTemplateLoader.h"
#include "localisation/TranslateKey.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "units/towers/Screen_Shop.h"
#include "units/towers/TheChoosingPlayer.h"
#include "units/towers/ThePlayer.h"
#include "scenes/SceneUi.h"

using namespace platform;
using namespace sceneui;

namespace {


// The open map in canvas pixels from the canvas centre (y up): right of the HUD strip, above the
// skill bar. Menus and panels that follow a map point stay inside it.
constexpr float MAP_LEFT = -960 + 290;
// On a canvas of 1920 by 1080 the open map runs from -670 to 960 across and from -300 to 540
// upward.
constexpr float MAP_RIGHT = 960;
constexpr float MAP_BOTTOM = -540 + 240;
constexpr float MAP_TOP = 540;
// Half the size of a build spot's (and a tower's) tap box, in canvas pixels.
constexpr float SPOT_HALF = 100;

constexpr float CARD_W = 150, CARD_H = 200, CARD_GAP = 10, MENU_PAD = 20;
// Comes to 990 by 240: six cards of 150, five gaps of 10 and a padding of 20 on each side.
constexpr float MENU_W = 6 * CARD_W + 5 * CARD_GAP + 2 * MENU_PAD;
constexpr float MENU_H = CARD_H + 2 * MENU_PAD;
constexpr float PANEL_W = 1100, PANEL_H = 220;

// Keeps a canvas panel next to a point of the map: above it when there is room, else below, and
// always inside the open map, so it never hides the spot or tower it belongs to.
class KeepBesideMapPoint : public Component {
public:
    // Asked again at every placement, so the target may change while the panel is open. While it
    // is empty or returns null, the panel stays where it was.
    std::function<SceneObject*()> m_target;
    Vec2 m_halfSize;

    // Placing on enable puts the panel in position as it appears, without waiting for the next
    // Update.
    void OnEnable() override { Place(); }
    void Update() override { Place(); }

private:
    void Place() {
        SceneObject* target = m_target ? m_target() : nullptr;
        Camera* camera = Camera::Main();
        if (!target || !camera) return;
        const Vec2 screen = camera->WorldToScreen(target->GetTransform().Position());
        // Screen points count from the top left with y down, canvas points from the centre with y
        // up. Screen (1160, 300) becomes (200, 240).
        const Vec2 at{screen.x - 960.0f, 540.0f - screen.y};
        float y = at.y + SPOT_HALF + m_halfSize.y;
        // For the menu, with half height 120, a spot at y 240 gives 460 above it. Its top would be
        // at 580, over the limit of 540, so it goes below, to 20.
        if (y + m_halfSize.y > MAP_TOP) y = at.y - SPOT_HALF - m_halfSize.y;
        // Matters for points near the bottom: a spot at -450 would put the menu at -230, and this
        // lifts it to -180, so its lower edge rests on -300.
        y = std::max(y, MAP_BOTTOM + m_halfSize.y);
        // The menu's centre stays between -175 and 465. A panel wider than the map's 1630 would
        // turn the limits around, which std::clamp does not allow.
        const float x = std::clamp(at.x, MAP_LEFT + m_halfSize.x, MAP_RIGHT - m_halfSize.x);
        RectTransform& r = RectTransform::Of(GameObject());
        // Anchors and pivot must be central, because x and y are the panel's centre measured from
        // the canvas centre.
        r.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        r.SetPivot({0.5f, 0.5f});
        r.SetAnchoredPosition({x, y});
    }
};

struct CardKind {
    PLAYER_TYPE type;
    const char* art;
};
// Listed from left to right. FillTowerMenu reads exactly six entries and MENU_W has room for six,
// so a change in number must be made in all three places.
constexpr CardKind kCards[] = {
    {Soldier_1, "Soldier_1"}, {Soldier_2, "Soldier_2"}, {Soldier_3, "Soldier_3"},
    {Canon, "Canon"},         {CanonAirplane, "CanonAirplane"}, {Rocket, "Rocket"},
};

// One card: the tower seen from above (base and turret) and its price below.
void MakeCard(SceneObject* menu, const CardKind& k, int index) {
    // Card 0 lands at -495 + 20 + 75 = -400 and each next one 160 further, so card 5 is at 400 and
    // the row is centred.
    const float x = -MENU_W / 2 + MENU_PAD + CARD_W / 2 + index * (CARD_W + CARD_GAP);
    SceneObject* card = Rect((std::string("Card_") + k.art).c_str(), menu, {0.5f, 0.5f}, {x, 0}, {CARD_W, CARD_H});
    Image* face = AddImage(card, "UI/Card", true);
    Button* button = card->AddComponent<Button>();
    const std::string art = std::string("Towers/") + k.art;
    AddImage(Rect("Base", card, {0.5f, 1}, {0, -72}, {112, 112}), art + "_Level_1", false)->SetPreserveAspect(true);
    AddImage(Rect("Turret", card, {0.5f, 1}, {0, -72}, {84, 106}), art + "_Turret", false)->SetPreserveAspect(true);
    AddLabel(Rect("Text_Price", card, {0.5f, 0}, {0, 32}, {140, 52}), "", 36, kInk);

    auto* chooser = card->AddComponent<TheChoosingPlayer>();
    chooser->m_ePlayerType = k.type;
    chooser->m_imaCard = face;
    Ref<TheChoosingPlayer> ref(chooser);
    button->AddListener([ref] {
        if (ref) ref->Buy();
    });
}

void FillTowerMenu(Main_Gameplay& g, SceneObject* menu) {
    RectTransform::Of(*menu).SetSize(MENU_W, MENU_H);
    for (int i = 0; i < 6; ++i) MakeCard(menu, kCards[i], i);
    // The menu closes by itself when nothing is chosen (Show gives it its whole life each time).
    auto* life = menu->AddComponent<TheTimeLife>();
    life->m_eType = TheTimeLife::Actice;
    life->m_fTimeLife = TOWER_MENU_LIFE;
    auto* follow = menu->AddComponent<KeepBesideMapPoint>();
    follow->m_halfSize = {MENU_W / 2, MENU_H / 2};
    // The handle is copied here, so m_objCircle must be set before the menu is filled. A different
    // object assigned to it later would not be followed.
    Ref<SceneObject> circle = g.m_objCircle;
    follow->m_target = [circle]() { return circle.Get(); };
}

void PlaceTowerPanel(Main_Gameplay& g, SceneObject* panel) {
    RectTransform::Of(*panel).SetSize(PANEL_W, PANEL_H);
    // The longest tower names ("Rocket Launcher") must stay inside the name field.
    if (Label* name = g.m_txtPropertieNamePlayer.Get()) name->SetFontSize(40);
    auto* follow = panel->AddComponent<KeepBesideMapPoint>();
    follow->m_halfSize = {PANEL_W / 2, PANEL_H / 2};
    Ref<Main_Gameplay> battle(&g);
    // Reads the chosen tower from the battle on each call, so the open panel moves over when
    // another tower is chosen. With no battle or no tower it returns null and the panel stays put.
    follow->m_target = [battle]() -> SceneObject* {
        ThePlayer* t = battle ? battle->m_thePlayerChoosingProperties.Get() : nullptr;
        return t ? &t->GameObject() : nullptr;
    };
}

// Makes a button with an empty caption on a child named "Text". The label is passed back through
// caption, which may be null if the caller does not need it.
Button* WideButton(SceneObject* frame, const char* name, Vec2 pos, Label** caption) {
    SceneObject* b = Rect(name, frame, {0.5f, 0.5f}, pos, {380, 140});
    AddImage(b, "UI/ButtonWide", true);
    Button* button = b->AddComponent<Button>();
    SceneObject* t = Engine::Get().CreateObject("Text", b);
    RectTransform::Of(*t).SetStretch();
    Label* l = AddWords(t, "", 50, kParchment);
    if (caption) *caption = l;
    return button;
}

void FillShop(SceneObject* shopRoot, SceneTexts& texts) {
    SceneObject* frame = shopRoot->FindChild("Frame");
    if (!frame) {
        Log::Warning("TowerMenu: the gem shop panel has no frame");
        return;
    }
    // Added after the frame check, so a panel without a frame gets no shop component at all.
    auto* shop = shopRoot->AddComponent<Screen_Shop>();
    AddImage(Rect("Icon_Gem", frame, {0.5f, 0.5f}, {-330, 110}, {130, 130}), "UI/ShopGem", false);
    Label* message = texts.Add(Rect("Text_Message", frame, {0.5f, 0.5f}, {70, 110}, {620, 150}),
                               TranslateKey::DoYouWantToBuyIt, 44, kParchment);
    message->SetWrap(true);

    Label* price = nullptr;
    Button* buy = WideButton(frame, "Button_Buy", {-210, -80}, &price);
    // The gem hangs on the caption's object, which is found by the name WideButton gives it.
    // Renaming that child would break this lookup.
    AddImage(Rect("Icon_Gem", buy->GameObject().FindChild("Text"), {0, 0.5f}, {70, 0}, {80, 80}), "UI/ShopGem", false);
    // The caption is left empty here, and the shop component holds it as its price text.
    shop->m_txtButGem = price;
    Label* iapText = nullptr;
    Button* iap = WideButton(frame, "Button_IAP", {210, -80}, &iapText);
    texts.Assign(iapText, "Buy");

    Ref<Screen_Shop> ref(shop);
    buy->AddListener([ref] {
        if (ref) ref->Buy();
    });
    iap->AddListener([ref] {
        if (ref) ref->ButtonIAP();
    });
}

void FillPurchasePanel(SceneObject* iapRoot, SceneTexts& texts) {
    SceneObject* frame = iapRoot->FindChild("Frame");
    if (!frame) return;
    // The three pictures are centred at -260, 0 and 260.
    for (int i = 0; i < 3; ++i)
        AddImage(Rect("Pack", frame, {0.5f, 0.5f}, {-260.0f + 260.0f * i, 80}, {150, 150}), "UI/ShopGem", false);
    texts.Add(Rect("Text_Note", frame, {0.5f, 0.5f}, {0, -80}, {860, 90}), "Gem packs are not sold in this edition.", 40,
              kParchment)
        ->SetWrap(true);
}

} // namespace

// Call once, after the scene has set its handles: a second call would add a second set of cards
// and buttons. Each part is filled on its own, so a missing panel is logged or skipped and the
// others still get their contents.
void AddTowerMenuToScene(Main_Gameplay& pGameplay, TheGameStatus& pStatus) {
    pGameplay.m_objPlayerPos = Templates::Find(LevelTemplateLoader::SPOT_TEMPLATE);
    if (!pGameplay.m_objPlayerPos) Log::Error("TowerMenu: no build-spot template registered");

    if (SceneObject* menu = pGameplay.m_objGroupPlayer.Get()) FillTowerMenu(pGameplay, menu);
    else Log::Error("TowerMenu: the scene has no tower menu");
    if (SceneObject* panel = pGameplay.m_objPopupProperties.Get()) PlaceTowerPanel(pGameplay, panel);
    SceneTexts texts;
    if (SceneObject* shop = pStatus.m_objShop.Get()) FillShop(shop, texts);
    else Log::Error("TowerMenu: the scene has no gem shop panel");
    if (SceneObject* iap = pStatus.m_objIAP.Get()) FillPurchasePanel(iap, texts);
    // Has to come after both fill functions, since they add the captions that are translated here.
    texts.Translate(&pGameplay.GameObject());
}
