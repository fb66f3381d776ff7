#include "scenes/WheelPopup.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenes/SceneUi.h"
#include "wallet/Screen_Spin.h"

using namespace platform;
using namespace sceneui;

namespace {

// Just under the top bar (11): its counter shows every payment and prize over the shade.
constexpr int ORDER_WHEEL = 10;
constexpr float WHEEL = 600; // the disc, canvas pixels

// Sector 1 to 8, clockwise from the pointer; the paying ones warm, the good-luck ones cool.
const Color kSectorTint[Screen_Spin::SECTORS] = {
    Color::Rgba8(242, 185, 15), Color::Rgba8(47, 125, 225), Color::Rgba8(232, 134, 42), Color::Rgba8(242, 185, 15),
    Color::Rgba8(200, 52, 44),  Color::Rgba8(79, 154, 58),  Color::Rgba8(47, 125, 225), Color::Rgba8(79, 154, 58),
};

} // namespace

SceneObject* AddWheelPopup() {
    SceneObject* canvas = Stretch("Canvas_Wheel", nullptr);
    canvas->AddComponent<Canvas>()->SetSortingOrder(ORDER_WHEEL);

    SceneObject* root = Stretch("Popup_Spin", canvas);
    AddImage(Stretch("Shade", root), "", true)->SetColor(Color::Rgba8(0, 0, 0, 150));
    SceneObject* frame = Rect("Frame", root, {0.5f, 0.5f}, {0, -50}, {1240, 900});
    AddImage(frame, "UI/WheelBoard", true);
    RichLabel* title = AddWords(Rect("Title", frame, {0.5f, 1}, {0, -70}, {940, 100}), "", 64);

    // The wheel: a still rim, the turning disc of sectors, a still hub and the pointer on top.
    SceneObject* wheel = Rect("Wheel", frame, {0.5f, 0.5f}, {-255, -75}, {WHEEL, WHEEL});
    AddImage(Rect("Rim", wheel, {0.5f, 0.5f}, {0, 0}, {WHEEL * 640 / 600, WHEEL * 640 / 600}), "UI/WheelRim", false);
    SceneObject* disc = Rect("Spine", wheel, {0.5f, 0.5f}, {0, 0}, {WHEEL, WHEEL});

    auto* screen = root->AddComponent<Screen_Spin>();
    Ref<Label>* captions[Screen_Spin::SECTORS] = {&screen->m_txtTrack1, &screen->m_txtTrack2, &screen->m_txtTrack3,
                                                  &screen->m_txtTrack4, &screen->m_txtTrack5, &screen->m_txtTrack6,
                                                  &screen->m_txtTrack7, &screen->m_txtTrack8};
    for (int i = 0; i < Screen_Spin::SECTORS; ++i) {
        // Sector i + 1 holds the stopping angles [45 i, 45 (i + 1)): with the wheel turned by a
        // (counter-clockwise), the point of the disc under the pointer is a degrees clockwise from
        // the disc's own top, so the sectors are laid clockwise from there.
        SceneObject* track = Rect("Track_" + std::to_string(i + 1), disc, {0.5f, 0.5f}, {0, 0}, {WHEEL, WHEEL});
        track->GetTransform().SetLocalRotation(-(Screen_Spin::SECTOR_DEGREES * i + Screen_Spin::SECTOR_DEGREES / 2));
        AddImage(track, "UI/WheelSector", false)->SetTint(kSectorTint[i]);
        // Along the radius, reading outward, so long words have the whole length of the sector.
        SceneObject* text = Rect("Text", track, {0.5f, 0.5f}, {0, WHEEL * 0.31f}, {WHEEL * 0.34f, 64});
        text->GetTransform().SetLocalRotation(90);
        *captions[i] = AddWords(text, "", 32);
        screen->m_arrTrack[i] = track;
    }
    AddImage(Rect("Hub", wheel, {0.5f, 0.5f}, {0, 0}, {140, 140}), "UI/WheelHub", false);
    AddImage(Rect("Pointer", wheel, {0.5f, 1}, {0, 5}, {90, 110}), "UI/WheelPointer", false)->SetPreserveAspect(true);

    // The spin button: "Spin for 5" and a gem.
    SceneObject* spinObj = Rect("Button_Spin", frame, {0.5f, 0.5f}, {345, -75}, {440, 160});
    Button* spin = AddButton(spinObj, "UI/ButtonWide");
    // The caption keeps clear of the gem, also in the larger right-to-left font.
    RichLabel* spinText = AddWords(Rect("Text", spinObj, {0.5f, 0.5f}, {-42, 4}, {300, 120}), "", 44);
    AddImage(Rect("Icon_Gem", spinObj, {1, 0.5f}, {-50, 4}, {64, 64}), "UI/TopBarGem", false);

    SceneObject* closeObj = Rect("Button_Close", frame, {1, 1}, {-45, -45}, {100, 100});
    Button* close = AddButton(closeObj, "UI/TopBarClose");

    screen->titleSpinText = title;
    screen->m_objSpine = disc;
    screen->m_txtTextOnButtonSpin = spinText;
    screen->m_txtButtonSpin = spinText;

    Ref<Screen_Spin> ref(screen);
    spin->AddListener([ref] {
        if (ref) ref->ButtonSpin();
    });
    Ref<SceneObject> self(root);
    close->AddListener([ref, self] {
        if (ref) ref->Bu_Back(self.Get());
    });
    root->SetActive(false);
    return root;
}
