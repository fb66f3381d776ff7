/*
 * Gives LocalisedRTLTextBase its access to a RichLabel: it finds the label, reports its font size
 * and applies the shaping options, size, direction and font for the language.
 */
#include "localisation/LocalisedRTLTextUI.h"

#include "localisation/Localisation.h"
#include "platform/core/SceneObject.h"

bool LocalisedRTLTextUI::FindLabel() {
    if (!_text) _text = GameObject().GetComponent<platform::RichLabel>();
    return static_cast<bool>(_text);
}

float LocalisedRTLTextUI::CurrentSize() const { return _text ? _text->FontSize() : 0; }

void LocalisedRTLTextUI::Apply(bool pRightToLeft, float pSize) {
    platform::RichLabel* label = _text.Get();
    if (!label) return;
    label->SetKeepDigits(true);
    label->SetKeepTags(true);
    label->SetFarsi(false);
    label->SetFontSize(pSize);
    label->SetRightToLeft(pRightToLeft);
    label->SetFont(pRightToLeft ? Localisation::ArabicFont() : Localisation::DefaultFont());
    // Follows the setters so that the text is shaped with the new options, direction and font.
    label->Reshape();
}
