#include "scenes/GameplayScene.h"

#include <string>

#include "battle/Main_Gameplay.h"
#include "battle/TheIndexLevelManager.h"
#include "levels/LevelTemplateLoader.h"
#include "battle/TheGameStatus.h"
#include "localisation/GamePlayLocalisation.h"
#include "localisation/TranslateKey.h"
#include "wallet/TheCoinAndGem.h"
#include "effects/ObjectPolling.h"
#include "effects/TimedDeactivate.h"
#include "scenes/EffectTemplates.h"
// --- towers (helper "towers") ---
#include "scenes/TowerTemplates.h"
// --- end towers ---
// --- enemies (helper "enemies") ---
#include "scenes/EnemyTemplates.h"
// --- end enemies ---
// --- skills (helper "skills") ---
#include "scenes/SkillBar.h"
// --- end skills ---
// --- build (helper "build") ---
#include "scenes/TowerMenu.h"
// --- end build ---
// --- topbar (helper "topbar") ---
#include "scenes/SkillShop.h"
#include "scenes/TopBar.h"
#include "skills/SkillShop.h"
#include "wallet/TheBarTop.h"
// --- end topbar ---
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/PictureId.h"
#include "platform/render/SpriteDrawer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichLabel.h"
#include "scenes/SceneUi.h"
#include "scenes/BattlePanels.h"
#include "scenes/ScreenParts.h"
#include "screens/Screen_Lose.h"
#include "screens/Screen_Pause.h"
#include "screens/Screen_Tutorial.h"
#include "screens/Screen_Win.h"
#include "scenes/ScreenParts.h"
#include "screens/BackButton.h"

using namespace platform;
using namespace sceneui;

namespace {

// The battle layout on the 1920 x 1080 canvas (y up): the HUD owns the leftmost 290 px and the
// skill bar the lowest 240 px; the controller's closing area (x > -6.7, y > -3.0 on the map) is
// exactly what is left. Keep these three in step.
constexpr float LEFT_STRIP = 290;
constexpr float BOTTOM_STRIP = 240;
// The middle of the open map, as an offset from the canvas centre: panels and notices sit there.
constexpr float MAP_CENTRE_X = LEFT_STRIP / 2;
constexpr float MAP_CENTRE_Y = BOTTOM_STRIP / 2;


// A caption filling its parent (button texts, board texts).
struct Panel {
    SceneObject* root;
    Button* button;
    RichLabel* title;   // written by the battle's translator
    RichLabel* caption; // the button's
};

// A panel of a later change: a shade that keeps taps off the map, a frame, a title and one button.
Panel MakePanel(SceneObject* canvas, const char* name, const char* buttonName) {
    SceneObject* root = Stretch(name, canvas);
    AddImage(Stretch("Shade", root), "", true)->SetColor(Color::Rgba8(0, 0, 0, 150));
    SceneObject* frame = Rect("Frame", root, {0.5f, 0.5f}, {0, 0}, {1000, 720});
    AddImage(frame, "UI/PanelFrame", true);
    RichLabel* title = AddWords(Rect("Title", frame, {0.5f, 1}, {0, -95}, {800, 110}), "", 72);
    SceneObject* b = Rect(buttonName, frame, {0.5f, 0}, {0, 110}, {380, 140});
    Button* button = AddButton(b, "UI/ButtonWide");
    RichLabel* caption = AddWords(Stretch("Text", b), "", 52);
    root->SetActive(false);
    return {root, button, title, caption};
}

SceneObject* WorldSprite(const char* name, SceneObject* parent, const char* picture, int order) {
    SceneObject* o = Engine::Get().CreateObject(name, parent);
    SpriteDrawer* d = o->AddComponent<SpriteDrawer>();
    d->SetPicture(std::string(picture));
    d->SetSortingOrder(order);
    return o;
}

} // namespace

void BuildGameplayScene() {
    Engine& e = Engine::Get();
    SceneTexts texts;

    SceneObject* cam = e.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    Camera* camera = cam->AddComponent<Camera>();
    camera->SetOrthographicSize(5.4f);
    camera->SetBackgroundColor(Color::Rgba8(79, 127, 53));

    // Every scene carries its player store.
    e.CreateObject("PlayerStore")->AddComponent<TheCoinAndGem>();
    // A battle opened straight from the command line still knows its world's name.
    screenparts::AddEditionManager();

    // The effect store makes its pools when the scene is built; the hearts-lost numbers rise
    // beside the heart counter of the left strip.
    SceneObject* effects = e.CreateObject("ObjectPolling");
    auto* store = effects->AddComponent<ObjectPolling>();
    GiveEffectTemplates(*store);
    store->m_arrTextBlood = CreateTextBloodObjects(effects, {-6.2f, 3.55f, 0}, 3);

    // ---- the map side ----
    // Open ground: taps that hit nothing else land here and close the menus. Drawn under everything.
    SceneObject* field = e.CreateObject("Battlefield");
    field->SetTag("isBackground");
    SpriteDrawer* grass = field->AddComponent<SpriteDrawer>();
    grass->SetSize({19.2f, 10.8f});
    grass->SetColor(Color::Rgba8(111, 163, 74));
    grass->SetSortingOrder(-1000);
    field->AddComponent<BoxCollider>()->SetSize({19.2f, 10.8f});

    SceneObject* groupEnemy = e.CreateObject("GroupEnemy");

    SceneObject* circle = WorldSprite("Circle", nullptr, "UI/Marker", 40);
    circle->SetActive(false);

    // A light cloud layer over the map; the level hides it in some battles.
    WorldSprite("Sky", nullptr, "UI/Sky", 300);

    // ---- the HUD ----
    SceneObject* hud = Stretch("Canvas_HUD", nullptr);
    hud->AddComponent<Canvas>();

    // The ground strip under the skill bar; the level puts its own picture on it.
    SceneObject* land = e.CreateObject("Land", hud);
    RectTransform& landRect = RectTransform::Of(*land);
    landRect.SetAnchors({0, 0}, {1, 0});
    landRect.SetPivot({0.5f, 0});
    landRect.SetSizeDelta({0, BOTTOM_STRIP});
    AddImage(land, "UI/BarBottom", false);

    SceneObject* leftBar = e.CreateObject("Bar_Left", hud);
    RectTransform& leftRect = RectTransform::Of(*leftBar);
    leftRect.SetAnchors({0, 0}, {0, 1});
    leftRect.SetPivot({0, 0.5f});
    leftRect.SetSizeDelta({LEFT_STRIP, 0});
    AddImage(leftBar, "UI/BarLeft", false);

    // The skill bar of a later change goes here.
    SceneObject* skillBar = e.CreateObject("SkillBar", hud);
    RectTransform& skillRect = RectTransform::Of(*skillBar);
    skillRect.SetAnchors({0, 0}, {1, 0});
    skillRect.SetPivot({0.5f, 0});
    skillRect.SetSizeDelta({-LEFT_STRIP, BOTTOM_STRIP});
    skillRect.SetAnchoredPosition({MAP_CENTRE_X, 0});

    auto counter = [&](const char* name, const char* icon, float y) {
        AddImage(Rect((std::string(name) + "_Icon").c_str(), hud, {0, 1}, {62, y}, {88, 88}), icon, false);
        return AddLabel(Rect(name, hud, {0, 1}, {190, y}, {180, 90}), "0", 54);
    };
    Label* coinLabel = counter("Text_Coin", "UI/IconCoin", -75);
    Label* heartLabel = counter("Text_Heart", "UI/IconHeart", -185);
    Label* waveLabel = counter("Text_Wave", "UI/IconWave", -295);
    waveLabel->SetFontSize(44);
    waveLabel->SetText("0 / 0");

    Button* startButton = AddButton(Rect("Button_Start", hud, {0, 1}, {145, -490}, {190, 190}), "UI/ButtonStart");
    Button* speedButton = AddButton(Rect("Button_Speed", hud, {0, 1}, {145, -710}, {190, 190}), "UI/SpeedNormal");
    Button* pauseButton = AddButton(Rect("Button_Pause", hud, {1, 1}, {-95, -95}, {150, 150}), "UI/ButtonPause");

    SceneObject* boardWave = Rect("Board_Wave", hud, {0.5f, 1}, {MAP_CENTRE_X, -120}, {720, 160});
    AddImage(boardWave, "UI/BoardWave", false);
    Label* waveBattle = AddWords(Stretch("Text", boardWave), "", 72);
    // The board announces a wave and clears the view again by itself.
    boardWave->AddComponent<TimedDeactivate>()->m_fTimeLife = 2.5f;
    boardWave->SetActive(false);

    SceneObject* textPause = Rect("Text_Pause", hud, {0.5f, 0.5f}, {MAP_CENTRE_X, MAP_CENTRE_Y}, {780, 180});
    AddImage(textPause, "UI/HaltNotice", false);
    texts.Caption(textPause, TranslateKey::Pause, 64);
    textPause->SetActive(false);

    // Tower menu: its cards come with tower building.
    SceneObject* groupPlayer = Rect("GroupPlayer", hud, {0.5f, 0}, {MAP_CENTRE_X, 125}, {1300, 220});
    AddImage(groupPlayer, "UI/PanelTowerMenu", true);
    groupPlayer->SetActive(false);

    // Tower panel of a built tower: name, damage bar, level-up and sell.
    SceneObject* properties = Rect("Popup_Properties", hud, {0.5f, 0}, {MAP_CENTRE_X, 125}, {1300, 220});
    AddImage(properties, "UI/PanelTower", true);
    Label* towerName = AddWords(Rect("Text_Name", properties, {0, 0.5f}, {230, 45}, {380, 70}), "", 46);
    SceneObject* barFrame = Rect("Bar_Dam", properties, {0, 0.5f}, {230, -45}, {360, 48});
    AddImage(barFrame, "UI/BarDamFrame", false);
    SceneObject* barFill = Rect("Fill", barFrame, {0.5f, 0.5f}, {0, 0}, {344, 32});
    Image* damageBar = AddImage(barFill, "UI/BarDamFill", false);
    damageBar->SetType(ImageType::Filled);
    damageBar->SetFillMethod(FillMethod::Horizontal);
    damageBar->SetFillOrigin(0);
    damageBar->SetFillAmount(0);
    SceneObject* levelUp = Rect("Button_LevelUp", properties, {1, 0.5f}, {-480, 0}, {290, 180});
    Button* levelUpButton = AddButton(levelUp, "UI/ButtonLevelUp");
    AddLabel(Rect("Text", levelUp, {0.5f, 0}, {0, 38}, {260, 60}), "", 44);
    SceneObject* sell = Rect("Button_Sell", properties, {1, 0.5f}, {-170, 0}, {290, 180});
    Button* sellButton = AddButton(sell, "UI/ButtonSell");
    AddLabel(Rect("Text", sell, {0.5f, 0}, {0, 38}, {260, 60}), "", 44);
    properties->SetActive(false);

    // ---- panels of later changes, above the HUD ----
    SceneObject* panels = Stretch("Canvas_Panels", nullptr);
    panels->AddComponent<Canvas>()->SetSortingOrder(10);
    Screen_Win* win = AddWinPanel(panels);
    Screen_Lose* lose = AddLosePanel(panels);
    Screen_Pause* pause = AddPausePanel(panels);
    Panel shop = MakePanel(panels, "Popup_Shop", "Button_Close");
    Panel iap = MakePanel(panels, "Popup_IAP", "Button_Close");
    Screen_Tutorial* tutorial = AddTutorialPanel(panels);

    // The battle's translator writes the panels' fixed titles when the battle starts, hidden as
    // they are then.
    auto* words = e.CreateObject("GamePlayLocalisation")->AddComponent<GamePlayLocalisation>();
    words->victoryText = win->m_txtTitle.Get();
    words->rewardText = win->m_txtContent_3.Get();
    words->gameOverText = lose->m_txtTitle.Get();
    words->pauseText = pause->pauseText.Get();
    words->titleTutorialtext = tutorial->m_txtContent.Get();
    words->noMoney = shop.title;
    words->closeButtonText = shop.caption;
    texts.Assign(iap.title, "Buy");
    texts.Assign(iap.caption, TranslateKey::Close);

    // ---- the battle objects ----
    SceneObject* gameplayObject = e.CreateObject("Gameplay");
    Main_Gameplay* gameplay = gameplayObject->AddComponent<Main_Gameplay>();
    gameplay->m_iCurrentCoin = 60;
    gameplay->m_iBallandFactor = 1;
    gameplay->m_iCurrentWave = -1;
    gameplay->m_pSpriterPointToBuildPlayer =
        PictureRegistry::Intern(LevelTemplateLoader::SpotPictureOfWorld(TheIndexLevelManager::INDEX_WORKD));
    gameplay->m_tranGroupEnemy = groupEnemy;
    gameplay->m_objGroupPlayer = groupPlayer;
    gameplay->m_objCircle = circle;
    gameplay->m_objPopupProperties = properties;
    gameplay->m_txtPropertieNamePlayer = towerName;
    gameplay->m_imaPropertieBarDam = damageBar;
    gameplay->m_objPopupTutorial = &tutorial->GameObject();
    gameplay->m_objBoardWave = boardWave;
    gameplay->m_txtWave = waveLabel;
    gameplay->m_txtWaveBattle = waveBattle;
    gameplay->m_txtCurrentCoin = coinLabel;
    gameplay->m_txtCurrentHeart = heartLabel;
    // --- towers (helper "towers") ---
    GiveTowerTemplates(*gameplay);
    // --- end towers ---
    // --- enemies (helper "enemies") ---
    // What a killed carrier releases.
    gameplay->m_objSoldier = Templates::Find(ENEMY_SOLDIER);
    // --- end enemies ---

    SceneObject* statusObject = e.CreateObject("GameStatus");
    TheGameStatus* status = statusObject->AddComponent<TheGameStatus>();
    status->m_eGamestatus = WaittingUser;
    status->m_buStartGame = startButton;
    status->m_buFastSpeed = speedButton;
    status->m_buPause = pauseButton;
    status->m_spStart = PictureRegistry::Intern("UI/ButtonStart");
    status->m_spPause = PictureRegistry::Intern("UI/ButtonHalt");
    status->m_spSpeedNormal = PictureRegistry::Intern("UI/SpeedNormal");
    status->m_spSpeedFast = PictureRegistry::Intern("UI/SpeedFast");
    status->m_objWin = &win->GameObject();
    status->m_objLose = &lose->GameObject();
    status->m_objPause = &pause->GameObject();
    status->m_objShop = shop.root;
    status->m_objIAP = iap.root;
    status->m_objTextPause = textPause;
    // Transient popups the pause panel would otherwise sit on top of; each reopens on its own tap.
    status->activeUIElements = {groupPlayer, properties, circle, boardWave};

    // The buttons the panels own until their own screens take them over.
    Ref<Main_Gameplay> gameplayRef(gameplay);
    Ref<TheGameStatus> statusRef(status);
    levelUpButton->AddListener([gameplayRef] {
        if (gameplayRef) gameplayRef->PlayerProperities_LevelUp();
    });
    sellButton->AddListener([gameplayRef] {
        if (gameplayRef) gameplayRef->PlayerProperities_Sell();
    });
    // The result panels stop the controller and clear the map's transient popups away.
    win->_mainGameplay = gameplay;
    lose->_mainGameplay = gameplay;
    for (SceneObject* o : {groupPlayer, properties, circle, boardWave, textPause}) {
        win->objectsToDisable.emplace_back(o);
        lose->objectsToDisable.emplace_back(o);
    }
    for (const Panel* p : {&shop, &iap}) {
        Ref<SceneObject> root(p->root);
        p->button->AddListener([root] {
            if (root) root->SetActive(false);
        });
    }

    // --- build (helper "build") ---
    // Cards, tower panel placement, the gem shop and the purchase panel; the build-spot template.
    AddTowerMenuToScene(*gameplay, *status);
    // --- end build ---

    // --- skills (helper "skills") ---
    // After the controller: the bar places its home defence at the home the level brings.
    AddSkillBarToScene(skillBar);
    // --- end skills ---

    // --- topbar (helper "topbar") ---
    // Only the gem counter in the battle, in the top band between the wave board and the pause
    // button; leaving goes through the pause panel. A tap on the counter opens the skill shop.
    TopBarLayout top;
    top.back = BACK_SCENE::None;
    top.buttons = false;
    top.gemX = 630;
    TheBarTop* topBar = AddTopBarToScene(top);
    Ref<SkillShop> skillShop(AddSkillShopToScene(panels));
    if (Button* gemButton = MakeGemCounterButton(*topBar)) {
        // Not over a result panel: the battle is over by then.
        gemButton->AddListener([skillShop, statusRef] {
            const bool over = statusRef && (statusRef->m_eGamestatus == Winning || statusRef->m_eGamestatus == Losing);
            if (skillShop && !over) OpenSkillShop(skillShop.Get());
        });
    }
    // --- end topbar ---

    // The back key closes the panel drawn on top first (the later a panel is made, the higher it
    // is drawn), and with none open toggles the pause.
    std::vector<SceneObject*> backPopups;
    // Over the defeat panel: the no-gems note, then the revive offer under it.
    for (const Ref<SceneObject>* p : {&lose->noMoneyPanel, &lose->m_objScreenNote})
        if (SceneObject* o = p->Get()) backPopups.push_back(o);
    if (skillShop) backPopups.push_back(&skillShop->GameObject());
    for (SceneObject* p : {&tutorial->GameObject(), iap.root, shop.root, &pause->GameObject()}) backPopups.push_back(p);
    screenparts::AddBackKey(SceneName::Game, backPopups);

    texts.Translate(gameplayObject);
}

void RegisterGameplayScene() { Engine::Get().RegisterScene("Gameplay", &BuildGameplayScene); }
