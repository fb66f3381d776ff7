/*
 * Assembles the common parts of a panel from the SceneUi bricks: a shaded root with a frame,
 * texts, and buttons that come back paired with their captions. Callers normally start with
 * MakeRoot, hang the other pieces on the returned frame, and show the root when the panel is
 * wanted.
 */
#include "scenes/PanelBricks.h"

#include "platform/core/Handle.h"
#include "platform/render/Color.h"
#include "platform/ui/Image.h"
#include "scenes/SceneUi.h"
#include "screens/ScreenSound.h"

using namespace platform;
using namespace sceneui;

namespace panelbricks {

PanelRoot MakeRoot(const char* pName, SceneObject* pParent, const char* pFrame, Vec2 pSize, int pShadeAlpha) {
    SceneObject* root = Stretch(pName, pParent);
    // Hidden from the start, so the screen's component wakes when the panel is first shown, with
    // every field the recipe gives it already in place.
    root->SetActive(false);
    // The shade is created before the frame so that the frame is drawn over it. The cast keeps
    // only the low eight bits, so pShadeAlpha must stay within 0 to 255; 256 would become 0.
    AddImage(Stretch("Shade", root), "", true)->SetColor(Color::Rgba8(0, 0, 0, static_cast<uint8_t>(pShadeAlpha)));
    SceneObject* frame = Rect("Frame", root, {0.5f, 0.5f}, {0, 0}, pSize);
    AddImage(frame, pFrame, true);
    return {root, frame};
}

RichLabel* Text(SceneObject* pParent, const char* pName, Vec2 pAnchor, Vec2 pPos, Vec2 pSize, const std::string& pText,
                float pFontSize) {
    // Right to left, in the right-to-left font, whenever the language reads so.
    return AddWords(Rect(pName, pParent, pAnchor, pPos, pSize), pText, pFontSize, kParchment);
}

CaptionedButton RoundButton(SceneObject* pParent, const char* pName, Vec2 pAnchor, Vec2 pPos, float pDiameter,
                            const char* pFace, const std::string& pCaption) {
    SceneObject* o = Rect(pName, pParent, pAnchor, pPos, {pDiameter, pDiameter});
    Button* b = AddButton(o, pFace);
    RichLabel* caption = nullptr;
    // Without a caption the result carries a null label, which callers must not dereference.
    if (!pCaption.empty())
        caption = Text(o, "Text", {0.5f, 0}, {0, -30}, {pDiameter + 160, 52}, pCaption, 36);
    return {b, caption};
}

CaptionedButton WideButton(SceneObject* pParent, const char* pName, Vec2 pAnchor, Vec2 pPos, Vec2 pSize, const char* pFace,
                           const std::string& pCaption) {
    SceneObject* o = Rect(pName, pParent, pAnchor, pPos, pSize);
    Button* b = AddButton(o, pFace);
    // The caption is inset from the face: a 340 by 120 button gets a text area of 300 by 90.
    RichLabel* caption = Text(o, "Text", {0.5f, 0.5f}, {0, 4}, {pSize.x - 40, pSize.y - 30}, pCaption, 46);
    return {b, caption};
}

void CloseOnPress(Button* pButton, SceneObject* pTarget) {
    Ref<SceneObject> target(pTarget);
    pButton->AddListener([target] {
        // The click comes before the check, so it is made even when the target no longer exists.
        ScreenClick();
        if (target) target->SetActive(false);
    });
}

} // namespace panelbricks
