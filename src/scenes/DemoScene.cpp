#include "scenes/DemoScene.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameTime.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteDrawer.h"
#include "platform/render/TextMesh.h"

using namespace platform;

namespace {

class DemoSpin final : public Component {
public:
    float degreesPerSecond = 45;
    void Update() override {
        Transform& t = GetTransform();
        t.SetLocalRotation(t.LocalRotation() + degreesPerSecond * GameTime::DeltaTime());
    }
};

void BuildDemo() {
    Engine& e = Engine::Get();
    SceneObject* cam = e.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>()->SetBackgroundColor(Color::Rgba8(34, 58, 40));

    SceneObject* ground = e.CreateObject("Ground");
    auto* g = ground->AddComponent<SpriteDrawer>();
    g->SetSize({19.2f, 10.8f});
    g->SetColor(Color::Rgba8(72, 110, 60));
    g->SetSortingOrder(-10);

    SceneObject* tower = e.CreateObject("Tower");
    tower->GetTransform().SetPosition({-4, 0.5f});
    auto* s = tower->AddComponent<SpriteDrawer>();
    s->SetPicture("Demo/Tower");
    if (s->Picture() == kNoPicture || PictureRegistry::Get(s->Picture()).file.empty()) {
        s->SetSize({2, 2});
        s->SetColor(Color::Rgba8(200, 180, 90));
    }
    tower->AddComponent<DemoSpin>();

    SceneObject* title = e.CreateObject("Title");
    title->GetTransform().SetPosition({2, 2});
    auto* t = title->AddComponent<TextMesh>();
    t->SetText("Siegeline");
    t->SetCharacterSize(1.0f);

    SceneObject* arabic = e.CreateObject("Arabic");
    arabic->GetTransform().SetPosition({2, 0});
    auto* a = arabic->AddComponent<TextMesh>();
    a->SetText("\xD8\xA7\xD9\x84\xD9\x85\xD9\x88\xD8\xAC\xD8\xA9 12"); // "the wave 12"
    a->SetRightToLeft(true);
    a->SetCharacterSize(0.8f);
}

} // namespace

void RegisterDemoScene() { Engine::Get().RegisterScene("Demo", &BuildDemo); }
