#include "scenes/ScreenParts.h"

#include "levels/InitDataToSDAndroid.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/PictureId.h"
#include "platform/ui/Canvas.h"
#include "scenes/SceneUi.h"
#include "screens/BackButton.h"
#include "screens/PlatformManager.h"
#include "screens/Screen_Loading.h"
#include "screens/Screen_Setting.h"
#include "wallet/TheBarTop.h"
#include "wallet/TheCoinAndGem.h"

using namespace platform;

namespace screenparts {

namespace {
// Above every screen canvas and the top bar's popups.
constexpr int ORDER_FADE = 100;
} // namespace

SceneObject* AddCamera(Color pBackground) {
    SceneObject* cam = Engine::Get().CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    Camera* camera = cam->AddComponent<Camera>();
    camera->SetOrthographicSize(5.4f);
    camera->SetBackgroundColor(pBackground);
    return cam;
}

void AddPlayerStore() { Engine::Get().CreateObject("PlayerStore")->AddComponent<TheCoinAndGem>(); }

void AddEditionManager() {
    auto* manager = Engine::Get().CreateObject("PlatformManager")->AddComponent<PlatformManager>();
    manager->m_ePlatform = ANDROID_Vostrel;
    manager->CONFIG_NAME_OF_MAP = {"Green Valley", "Desert Pass", "Frozen Ridge",
                                   "Dark Forest",  "Volcano Fort", "Storm Coast"};
    ID_GAME record;
    record.NAME_GAME = "Siegeline";
    record.ePlatform = ANDROID_Vostrel;
    record.strBundleId = "org.siegeline.game";
    record.sprLogoPNG = PictureRegistry::Intern("UI/Menu/Logo");
    // No store page, social page or mail box yet: the links stay empty and nothing opens.
    manager->LIST_ID_GAME_CONFIG = {record};
}

void AddDataCopier() {
    auto* copier = Engine::Get().CreateObject("InitDataToSDAndroid")->AddComponent<InitDataToSDAndroid>();
    copier->m_data = InitDataToSDAndroid::ShippedDefaults();
}

void AddFadeOverlay(float pSeconds) {
    SceneObject* canvas = sceneui::Stretch("Canvas_Fade", nullptr);
    canvas->AddComponent<Canvas>()->SetSortingOrder(ORDER_FADE);
    SceneObject* veil = sceneui::Stretch("Screen_Loading", canvas);
    sceneui::AddImage(veil, "", false)->SetColor(Color::Black());
    veil->AddComponent<Screen_Loading>()->m_fTime = pSeconds;
}

BackButton* AddBackKey(SceneName pScene, const std::vector<SceneObject*>& pPopups) {
    auto* back = Engine::Get().CreateObject("BackButton")->AddComponent<BackButton>();
    back->currentScene = pScene;
    for (SceneObject* p : pPopups) back->activePopups.emplace_back(p);
    return back;
}

Image* AddLogo(SceneObject* pCanvas, Vec2 pPos, float pWidth) {
    SceneObject* o = sceneui::Rect("Logo", pCanvas, {0.5f, 0.5f}, pPos, {pWidth, pWidth / 2});
    Image* logo = sceneui::AddImage(o, "UI/Menu/Logo", false);
    // The banner runs across the emblem's lower middle; the name is the brand, never translated.
    const float k = pWidth / 1100.0f;
    sceneui::AddLabel(sceneui::Rect("Text_Title", o, {0.5f, 0.5f}, {0, -55 * k}, {780 * k, 116 * k}), "SIEGELINE", 92 * k);
    return logo;
}

std::vector<SceneObject*> PopupsOf(const TheBarTop& pBar) {
    std::vector<SceneObject*> popups;
    // The quit confirmation can open over the others, so it closes first. The reset question sits
    // inside the settings panel: it goes before the panel, or one press would take both away.
    SceneObject* resetQuestion = nullptr;
    if (SceneObject* settings = pBar.m_objScreenSetting.Get())
        if (const auto* setting = settings->GetComponent<Screen_Setting>()) resetQuestion = setting->m_objResetConfirm.Get();
    for (SceneObject* o : {pBar.m_objScreenQuit.Get(), resetQuestion, pBar.m_objScreenSetting.Get(), pBar.m_objScreenSpin.Get()})
        if (o) popups.push_back(o);
    return popups;
}

} // namespace screenparts
