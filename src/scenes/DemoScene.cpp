/*
 * Builds a demo scene directly in code: a camera, a ground, a turning tower and a title in the
 * world, then a canvas with a skill button and two labels. Registration only gives the engine the
 * build function under the name Demo. Once built, the spin component is the one thing defined here
 * that works per frame.
 */
#include "scenes/DemoScene.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameTime.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteDrawer.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichLabel.h"

using namespace platform;

namespace {

class DemoSpin final : public Component {
public:
    float degreesPerSecond = 45;
    // Scaling by the frame's time keeps the speed independent of the frame rate: at 45 degrees per
    // second a full turn takes 8 seconds.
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
    // Without a picture file behind the name, the tower becomes a plain tinted 2 by 2 block, so
    // there is still something to see turning.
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

    // The screen canvas: a skill button with its recharge overlay, and labels in both directions.
    SceneObject* canvas = e.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    RectTransform::Of(*canvas).SetStretch();

    SceneObject* skill = e.CreateObject("Skill", canvas);
    auto& skillRect = RectTransform::Of(*skill);
    skillRect.SetAnchors({0, 0}, {0, 0});
    skillRect.SetAnchoredPosition({200, 200});
    skillRect.SetSize(192, 192);
    skill->AddComponent<Image>()->SetSprite("Demo/Recharge");

    SceneObject* overlay = e.CreateObject("Overlay", skill);
    RectTransform::Of(*overlay).SetStretch();
    auto* fill = overlay->AddComponent<Image>();
    fill->SetSprite("Demo/Overlay");
    fill->SetType(ImageType::Filled);
    fill->SetFillMethod(FillMethod::Radial360);
    fill->SetFillOrigin(2);
    // Covers 30 percent of the circle, like a recharge caught part-way; nothing here moves it.
    fill->SetFillAmount(0.3f);

    // Hangs a label from the canvas's bottom centre, in a box 1.6 times the font size high: 102.4
    // for 64. The size is not applied to the text, so each caller sets the same font size again.
    auto makeLabel = [&](const char* name, Vec2 at, float size) {
        SceneObject* o = e.CreateObject(name, canvas);
        auto& r = RectTransform::Of(*o);
        r.SetAnchors({0.5f, 0}, {0.5f, 0});
        r.SetAnchoredPosition(at);
        r.SetSize(1200, size * 1.6f);
        return o;
    };
    auto* english = makeLabel("English", {300, 330}, 64)->AddComponent<Label>();
    english->SetText("Wave 12 is coming!");
    english->SetFontSize(64);
    english->SetOutline(true);

    auto* arabic = makeLabel("Arabic", {300, 200}, 69)->AddComponent<RichLabel>();
    // The space after the last escape also ends it; digits directly behind would be read as part
    // of the hex number.
    arabic->SetText("\xD8\xA7\xD9\x84\xD9\x85\xD9\x88\xD8\xAC\xD8\xA9 12"); // "the wave 12"
    arabic->SetFont("Universal Fonts/ArabicFont");
    arabic->SetFontSize(69);
    arabic->SetRightToLeft(true);
    arabic->SetKeepDigits(true);
    arabic->SetOutline(true);
}

} // namespace

void RegisterDemoScene() { Engine::Get().RegisterScene("Demo", &BuildDemo); }
