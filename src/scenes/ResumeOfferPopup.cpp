/*
 * Builds the resume offer on a canvas of its own and returns its component, filled with the
 * labels, the buttons and the given world and level. The canvas has no parent and is the object
 * kept across scenes, so the whole popup under it stays too. Everything is made between BeginBuild
 * and EndBuild.
 */
#include "scenes/ResumeOfferPopup.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Color.h"
#include "platform/ui/Canvas.h"
#include "scenes/SceneUi.h"
#include "screens/ResumeOffer.h"

using namespace platform;
using namespace sceneui;

namespace {
constexpr int ORDER_RESUME_OFFER = 100; // above every screen and popup of the scenes below
}

ResumeOffer* ShowResumeOffer(int pWorld, int pLevel) {
    Engine& e = Engine::Get();
    // The build holds the component back until its fields are set. Each path out must reach
    // EndBuild, so an early return added in between would leave the build open.
    e.BeginBuild();
    SceneObject* canvas = Stretch("Canvas_ResumeOffer", nullptr);
    canvas->AddComponent<Canvas>()->SetSortingOrder(ORDER_RESUME_OFFER);
    e.KeepAcrossScenes(canvas);

    SceneObject* root = Stretch("Popup_ResumeOffer", canvas);
    AddImage(Stretch("Shade", root), "", true)->SetColor(Color::Rgba8(0, 0, 0, 170));
    SceneObject* frame = Rect("Frame", root, {0.5f, 0.5f}, {0, 0}, {1160, 720});
    AddImage(frame, "UI/PanelFrame", true);
    RichLabel* title = AddWords(Rect("Title", frame, {0.5f, 1}, {0, -95}, {900, 110}), "", 68);
    // Title and message start empty and are handed to the offer below. Dark ink on the message
    // also means no outline, unlike the other texts here.
    RichLabel* message = AddWords(Rect("Message", frame, {0.5f, 0.5f}, {0, 10}, {860, 240}), "", 50, kInk);
    message->SetWrap(true);

    SceneObject* resume = Rect("Button_Resume", frame, {0.5f, 0}, {-230, 120}, {400, 140});
    Button* resumeButton = AddButton(resume, "UI/ButtonWide");
    RichLabel* resumeText = AddWords(Stretch("Text", resume), "", 50);
    SceneObject* giveUp = Rect("Button_GiveUp", frame, {0.5f, 0}, {230, 120}, {400, 140});
    Button* giveUpButton = AddButton(giveUp, "UI/ButtonWide");
    RichLabel* giveUpText = AddWords(Stretch("Text", giveUp), "", 50);

    auto* offer = root->AddComponent<ResumeOffer>();
    offer->m_buResume = resumeButton;
    offer->m_buGiveUp = giveUpButton;
    offer->m_txtTitle = title;
    offer->m_txtMessage = message;
    offer->m_txtResume = resumeText;
    offer->m_txtGiveUp = giveUpText;
    offer->m_iWorld = pWorld;
    offer->m_iLevel = pLevel;
    e.EndBuild();
    return offer;
}
