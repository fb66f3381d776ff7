#include <string>

#include "battle/TheConstDefine.h"
#include "localisation/Localisation.h"
#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/render/PictureId.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RichLabel.h"
#include "localisation/WorldSelectionLocalisation.h"
#include "scenes/AudioTemplates.h"
#include "scenes/DailyGiftPopup.h"
#include "scenes/MenuScenes.h"
#include "scenes/SceneUi.h"
#include "scenes/ScreenParts.h"
#include "scenes/TopBar.h"
#include "screens/BackButton.h"
#include "screens/Main_WorldSelection.h"
#include "screens/TheWorldSelec.h"
#include "wallet/TheBarTop.h"

using namespace platform;
using namespace sceneui;

namespace {

constexpr int NUM_WORLDS = 6;

RichLabel* AddRichText(SceneObject* o, const std::string& text, float size) {
    auto* l = o->AddComponent<RichLabel>();
    l->SetText(text);
    l->SetFontSize(size);
    l->SetColor(kParchment);
    l->SetOutline(true);
    return l;
}

TheWorldSelec* AddWorldButton(SceneObject* canvas, int pIndex) {
    const float x = static_cast<float>(pIndex % 3 - 1) * 560.0f;
    const float y = pIndex < 3 ? 150.0f : -190.0f;
    SceneObject* o = Rect("World_" + std::to_string(pIndex + 1), canvas, {0.5f, 0.5f}, {x, y}, {500, 310});
    AddButton(o, "UI/Worlds/World_" + std::to_string(pIndex + 1));
    // The locked look: a shade under the name and the stars with the lock on it, both gone once
    // it opens. A shade rather than a tint, so the card's rounded corners stay clean.
    SceneObject* lock = Stretch("Lock", o);
    AddImage(lock, "UI/Worlds/LockedShade", false);
    AddImage(Rect("Icon", lock, {0.5f, 0.5f}, {0, 0}, {130, 150}), "UI/Worlds/Lock", false);
    RichLabel* name = AddWords(Rect("Text_Name", o, {0.5f, 1}, {0, -48}, {460, 80}), "", 64);
    SceneObject* starRow = Rect("Stars", o, {0.5f, 0}, {0, 46}, {300, 70});
    AddImage(Rect("Icon", starRow, {0, 0.5f}, {34, 0}, {64, 64}), "UI/Worlds/Star", false);
    RichLabel* stars = AddRichText(Rect("Text_Stars", starRow, {0, 0.5f}, {175, 0}, {220, 70}), "", 52);

    auto* world = o->AddComponent<TheWorldSelec>();
    world->m_iIndex = pIndex;
    world->m_bUnlock = pIndex == 0;
    world->m_objLock = lock;
    world->m_txtNameWorld = name;
    world->m_txtTotalStart = stars;
    return world;
}

} // namespace

void BuildWorldSelectionScene() {
    Engine& e = Engine::Get();
    screenparts::AddCamera(Color::Rgba8(36, 52, 30));
    screenparts::AddPlayerStore();
    screenparts::AddEditionManager();

    SceneObject* canvas = Stretch("Canvas_WorldSelection", nullptr);
    canvas->AddComponent<Canvas>();
    AddImage(Stretch("Background", canvas), "UI/Menu/WorldBackground", false);

    // The controller first: the world buttons ask it for the other worlds' stars.
    auto* controller = e.CreateObject("WorldSelection")->AddComponent<Main_WorldSelection>();
    controller->m_preMusic = Templates::Find(MUSIC_PLAYER_TEMPLATE);
    controller->m_preSound = Templates::Find(SOUND_PLAYER_TEMPLATE);
    controller->m_sTick = PictureRegistry::Intern("UI/Menu/DifficultyTick");
    controller->m_sNoTick = PictureRegistry::Intern("UI/Menu/DifficultyNoTick");

    for (int i = 0; i < NUM_WORLDS; ++i) controller->LIST_WORLD_SELECTION.emplace_back(AddWorldButton(canvas, i));

    // The three difficulty buttons along the bottom, bound to 0, 1 and 2.
    const char* names[] = {"Easy", "Normal", "Hard"};
    Ref<platform::Label>* captions[] = {&controller->m_txtEasy, &controller->m_txtNormal, &controller->m_txtHard};
    Ref<Main_WorldSelection> self(controller);
    for (int i = 0; i < 3; ++i) {
        SceneObject* b = Rect(std::string("Button_") + names[i], canvas, {0.5f, 0}, {(i - 1) * 420.0f, 95}, {380, 120});
        Button* button = AddButton(b, "UI/Menu/DifficultyNoTick");
        // Authored with the key; the scene's translator writes them.
        *captions[i] = AddWords(Rect("Text", b, {0.5f, 0.5f}, {30, 0}, {280, 100}), names[i], 48);
        button->AddListener([self, i] {
            if (self) self->WorldSelection(i);
        });
        controller->m_arrButtonDiffcult.emplace_back(button);
    }

    // The daily gift, shown by the controller's once-a-day check.
    DailyGiftPopup gift = AddDailyGiftPopup();
    controller->m_objScreenGiftDaily = gift.root;

    auto* words = e.CreateObject("WorldSelectionLocalisation")->AddComponent<WorldSelectionLocalisation>();
    words->easyText = controller->m_txtEasy;
    words->normalText = controller->m_txtNormal;
    words->hardText = controller->m_txtHard;
    words->dailyRewardText = gift.title;

    // The top bar: the hub has nowhere to go back to, so its back button is not shown.
    TopBarLayout top;
    top.back = BACK_SCENE::WorlSelection;
    TheBarTop* bar = AddTopBarToScene(top);
    if (Button* back = bar->m_buBack.Get()) back->GameObject().SetActive(false);
    // Escape with nothing open asks the quit question, the first popup of the list.
    BackButton* backKey = screenparts::AddBackKey(SceneName::WorldSelection, screenparts::PopupsOf(*bar));
    // Closing the gift unpicked would lose the day's gift; it closes itself once picked.
    backKey->answerFirst.emplace_back(gift.root);

    screenparts::AddFadeOverlay(0.5f);
}

void RegisterWorldSelectionScene() {
    Engine::Get().RegisterScene(TheConstDefine::NAME_SCENE_WORLD_SELECTION, &BuildWorldSelectionScene);
}
