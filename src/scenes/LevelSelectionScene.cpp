/*
 * Builds the level choice as two pages of buttons standing on the map, with the texts and the top
 * bar laid over them on canvases. The registration hands the engine the scene builder, which makes
 * the camera and stores, then the pages, each filling itself with a grid of buttons, and last the
 * controller that is given the camera, dots, labels and pictures. Order counts where one object is
 * handed to the next: the camera exists before the dots parented to it, and the top bar before the
 * back key that takes its popups. The page width is shared by the page positions and the camera
 * stops.
 */
#include <string>

#include "battle/TheConstDefine.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/PictureId.h"
#include "platform/render/SpriteDrawer.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RichLabel.h"
#include "scenes/MenuScenes.h"
#include "localisation/LocalisedRTLTextUI.h"
#include "scenes/SceneUi.h"
#include "scenes/ScreenParts.h"
#include "scenes/TopBar.h"
#include "screens/BackButton.h"
#include "screens/Main_LevelSelection.h"
#include "screens/TheButtonLevel.h"
#include "screens/TheCamera.h"
#include "screens/TheGroup.h"
#include "wallet/TheBarTop.h"

using namespace platform;
using namespace sceneui;

namespace {

// The two pages stand side by side on the map, one screen width apart.
constexpr float PAGE_WIDTH = 19.2f;
constexpr float BUTTON = 2.2f;      // map units, the face and its pointer area
// With a face of 2.2 this leaves a gap of 1.0 between columns; a step below the face size would
// make neighbouring pointer areas overlap.
constexpr float COLUMN_STEP = 3.2f; // five columns
// Leaves only 0.35 between rows, so a larger face needs a larger step here too.
constexpr float ROW_STEP = 2.55f;   // three rows
constexpr float FIRST_ROW_Y = 2.05f;

// Higher numbers are drawn on top: within a button the face lies under the mark and the mark under
// the number.
constexpr int ORDER_BACKGROUND = -100;
constexpr int ORDER_FACE = 10;
constexpr int ORDER_MARK = 11;
constexpr int ORDER_NUMBER = 12;
constexpr int ORDER_DOT = 20;

// An empty picture name leaves the drawer without a picture but still fixes its size and order, so
// a picture can be set later.
SpriteDrawer* Sprite(SceneObject* o, const std::string& picture, Vec2 size, int order) {
    auto* d = o->AddComponent<SpriteDrawer>();
    if (!picture.empty()) d->SetPicture(picture);
    d->SetSize(size);
    d->SetSortingOrder(order);
    return d;
}

// Slots count from 0 within a page and fill it row by row from the top left. Object names restart
// on each page, so "Level_1" exists twice and is only unique under its group.
void AddLevelButton(SceneObject* group, int pSlot) {
    Engine& e = Engine::Get();
    SceneObject* b = e.CreateObject("Level_" + std::to_string(pSlot + 1), group);
    // Integer remainder and division give column and row: slot 7 is column 2, row 1, so x = (2 -
    // 2) * 3.2 = 0 and y = 2.05 - 2.55 = -0.5.
    const float x = static_cast<float>(pSlot % 5 - 2) * COLUMN_STEP;
    const float y = FIRST_ROW_Y - static_cast<float>(pSlot / 5) * ROW_STEP;
    b->GetTransform().SetLocalPosition({x, y, 0});
    Sprite(b, "UI/Levels/Locked", {BUTTON, BUTTON}, ORDER_FACE);
    b->AddComponent<BoxCollider>()->SetSize({BUTTON, BUTTON});
    b->AddComponent<TheButtonLevel>();

    SceneObject* dif = e.CreateObject("Dif", b);
    // Centred near the face's top right corner, the mark reaches 0.86 + 0.4 = 1.26, a little past
    // the face's edge at 1.1.
    dif->GetTransform().SetLocalPosition({0.86f, 0.86f, 0});
    Sprite(dif, "", {0.8f, 0.8f}, ORDER_MARK);
    dif->SetActive(false); // shown with the mark of a won level

    SceneObject* number = e.CreateObject("Number", b);
    number->GetTransform().SetLocalPosition({0, 0.3f, 0});
    auto* text = number->AddComponent<TextMesh>();
    text->SetCharacterSize(1.0f);
    text->SetColor(kParchment);
    text->SetOutline(true);
    text->SetSortingOrder(ORDER_NUMBER);
}

// Pages count from 1: page 1 is centred at x = 0, page 2 at 19.2. Buttons are placed relative to
// the group, so both pages share the same grid.
SceneObject* AddPage(int pPage) {
    Engine& e = Engine::Get();
    const float x = static_cast<float>(pPage - 1) * PAGE_WIDTH;
    SceneObject* background = e.CreateObject("Background_" + std::to_string(pPage));
    background->GetTransform().SetPosition({x, 0, 0});
    // The second page shows the same meadow mirrored, so the glide is seen to arrive somewhere new.
    Sprite(background, "UI/Levels/Background", {PAGE_WIDTH, 10.8f}, ORDER_BACKGROUND)->SetFlipX(pPage == 2);

    SceneObject* group = e.CreateObject("Group_" + std::to_string(pPage));
    group->GetTransform().SetPosition({x, 0, 0});
    group->AddComponent<TheGroup>()->m_iIndexGroup = pPage;
    for (int slot = 0; slot < Main_LevelSelection::LEVELS_PER_PAGE; ++slot) AddLevelButton(group, slot);
    return group;
}

SceneObject* AddDot(SceneObject* camera, const char* name, float x) {
    SceneObject* dot = Engine::Get().CreateObject(name, camera);
    dot->GetTransform().SetLocalPosition({x, -4.75f, 0});
    // The scale shrinks the 1.6 picture to 0.32 map units, well inside the 0.7 between the two
    // dots.
    dot->GetTransform().SetLocalScale({0.2f, 0.2f, 1});
    Sprite(dot, "UI/Levels/Dot", {1.6f, 1.6f}, ORDER_DOT);
    return dot;
}

} // namespace

void BuildLevelSelectionScene() {
    Engine& e = Engine::Get();
    SceneObject* camera = screenparts::AddCamera(Color::Rgba8(36, 52, 30));
    camera->AddComponent<TheCamera>();
    screenparts::AddPlayerStore();
    screenparts::AddEditionManager();

    AddPage(1);
    AddPage(2);
    // The dots ride with the camera, so they stay on screen while the pages glide.
    SceneObject* dot1 = AddDot(camera, "Dot_1", -0.35f);
    SceneObject* dot2 = AddDot(camera, "Dot_2", 0.35f);

    SceneObject* canvas = Stretch("Canvas_LevelSelection", nullptr);
    canvas->AddComponent<Canvas>();
    SceneObject* title = Rect("Text_NameWorld", canvas, {0.5f, 1}, {0, -165}, {1000, 100});
    auto* worldName = title->AddComponent<RichLabel>();
    worldName->SetFontSize(64);
    worldName->SetColor(kParchment);
    worldName->SetOutline(true);
    title->AddComponent<LocalisedRTLTextUI>();
    Label* total = AddWords(Rect("Text_TotalStar", canvas, {0, 0}, {330, 55}, {620, 70}), "", 44);

    auto* controller = e.CreateObject("LevelSelection")->AddComponent<Main_LevelSelection>();
    // The camera stops are the page centres; the second must stay equal to the x that AddPage(2)
    // works out.
    controller->m_vCam1 = {0, 0, 0};
    controller->m_vCam2 = {PAGE_WIDTH, 0, 0};
    controller->m_objCamera = camera;
    // Keep this order: index 0 is the locked face, 1 to 3 match the number of stars, 4 is the open
    // face.
    controller->m_arrSpiteButtonLevel = {
        PictureRegistry::Intern("UI/Levels/Locked"), PictureRegistry::Intern("UI/Levels/Star_1"),
        PictureRegistry::Intern("UI/Levels/Star_2"), PictureRegistry::Intern("UI/Levels/Star_3"),
        PictureRegistry::Intern("UI/Levels/Open")};
    controller->m_arrSpriteDiffcuft = {PictureRegistry::Intern("UI/Levels/Mark_1"),
                                       PictureRegistry::Intern("UI/Levels/Mark_2"),
                                       PictureRegistry::Intern("UI/Levels/Mark_3")};
    controller->m_txtTotalStar = total;
    controller->m_txtNameWorldBattle = worldName;
    controller->m_objDot1 = dot1;
    controller->m_objDot2 = dot2;

    TopBarLayout top;
    top.back = BACK_SCENE::LevelSelection;
    TheBarTop* bar = AddTopBarToScene(top);
    screenparts::AddBackKey(SceneName::LevelSelection, screenparts::PopupsOf(*bar));

    screenparts::AddFadeOverlay(0.5f);
}

void RegisterLevelSelectionScene() {
    Engine::Get().RegisterScene(TheConstDefine::NAME_SCENE_LEVEL_SELECTION, &BuildLevelSelectionScene);
}
