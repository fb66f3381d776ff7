/*
 * Sets up the splash scene: a camera, a canvas with background and logo, and a separate holder
 * object with two components. The sequence component reaches the splash component through
 * m_splash, and that one holds the logo. Registration passes only the builder function under the
 * scene's name.
 */
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "scenes/MenuScenes.h"
#include "scenes/SceneUi.h"
#include "scenes/ScreenParts.h"
#include "screens/MainCode_Slash.h"
#include "screens/TheSplashSequence.h"

using namespace platform;
using namespace sceneui;

void BuildSplashScene() {
    screenparts::AddCamera(Color::Rgba8(36, 52, 30));
    SceneObject* canvas = Stretch("Canvas_Splash", nullptr);
    canvas->AddComponent<Canvas>();
    AddImage(Stretch("Background", canvas), "UI/Menu/MenuBackground", false);
    Image* logo = screenparts::AddLogo(canvas, {0, 40}, 1100);

    // Made after the logo, because the splash component is given a pointer to it.
    SceneObject* holder = Engine::Get().CreateObject("Splash");
    auto* splash = holder->AddComponent<MainCode_Slash>();
    splash->m_imLogoSlash = logo;
    splash->m_stBundleIdentifier = "org.siegeline.game";
    auto* sequence = holder->AddComponent<TheSplashSequence>();
    sequence->m_splash = splash;
    sequence->m_fFadeIn = 0.5f;
    sequence->m_fDuration = 1.5f;
}

void RegisterSplashScene() { Engine::Get().RegisterScene(NAME_SCENE_SPLASH, &BuildSplashScene); }
