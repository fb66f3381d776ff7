#include "battle/TheConstDefine.h"
#include "localisation/LocalisedRTLTextUI.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RichLabel.h"
#include "scenes/MenuScenes.h"
#include "scenes/SceneUi.h"
#include "scenes/ScreenParts.h"
#include "screens/Main_Menu.h"

using namespace platform;
using namespace sceneui;

void BuildMenuScene() {
    screenparts::AddCamera(Color::Rgba8(36, 52, 30));
    screenparts::AddPlayerStore();
    screenparts::AddEditionManager();
    // Puts any missing progress file in place before world selection reads them.
    screenparts::AddDataCopier();

    SceneObject* canvas = Stretch("Canvas_Menu", nullptr);
    canvas->AddComponent<Canvas>();
    AddImage(Stretch("Background", canvas), "UI/Menu/MenuBackground", false);
    screenparts::AddLogo(canvas, {0, 90}, 1000);
    SceneObject* loadingRow = Rect("Text_Loading", canvas, {0.5f, 0}, {0, 150}, {900, 90});
    auto* loading = loadingRow->AddComponent<RichLabel>();
    loading->SetFontSize(56);
    loading->SetColor(kParchment);
    loading->SetOutline(true);
    loadingRow->AddComponent<LocalisedRTLTextUI>();

    auto* menu = Engine::Get().CreateObject("Menu")->AddComponent<Main_Menu>();
    // Loading here takes a moment; the wait only keeps the title on screen long enough to read.
    menu->m_fTimeWait = 2.0f;
    menu->m_txtLoading = loading;

    screenparts::AddFadeOverlay(0.5f);
}

void RegisterMenuScene() { Engine::Get().RegisterScene(TheConstDefine::NAME_SCENE_MENU, &BuildMenuScene); }
