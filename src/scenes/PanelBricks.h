#pragma once
// The pieces the result, pause and settings panels share: a panel root with its shade, a text from
// the string table, and a round or wide button with its caption.
#include <string>

#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RichLabel.h"

namespace panelbricks {

// A full-screen root, hidden, whose shade keeps taps off everything under it, and its frame picture.
struct PanelRoot {
    platform::SceneObject* root;
    platform::SceneObject* frame;
};
PanelRoot MakeRoot(const char* pName, platform::SceneObject* pParent, const char* pFrame, platform::Vec2 pSize,
                   int pShadeAlpha = 150);

// A rich label (these are the ones that follow the language, right to left included).
platform::RichLabel* Text(platform::SceneObject* pParent, const char* pName, platform::Vec2 pAnchor, platform::Vec2 pPos,
                          platform::Vec2 pSize, const std::string& pText, float pFontSize);

struct CaptionedButton {
    platform::Button* button;
    platform::RichLabel* caption;
};
// A round picture button with its caption under it (none when pCaption is empty).
CaptionedButton RoundButton(platform::SceneObject* pParent, const char* pName, platform::Vec2 pAnchor, platform::Vec2 pPos,
                            float pDiameter, const char* pFace, const std::string& pCaption);
// A wide button with its caption on it.
CaptionedButton WideButton(platform::SceneObject* pParent, const char* pName, platform::Vec2 pAnchor, platform::Vec2 pPos,
                           platform::Vec2 pSize, const char* pFace, const std::string& pCaption);

// Hides pTarget when pButton is pressed, with the click every popup button makes.
void CloseOnPress(platform::Button* pButton, platform::SceneObject* pTarget);

} // namespace panelbricks
