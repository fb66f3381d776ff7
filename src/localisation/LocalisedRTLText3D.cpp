/*
 * Gives LocalisedRTLTextBase its access to a TextMesh: it finds the mesh, reports its size, and
 * writes back the size, direction and font for the language.
 */
#include "localisation/LocalisedRTLText3D.h"

#include <cmath>

#include "localisation/Localisation.h"
#include "platform/core/SceneObject.h"

bool LocalisedRTLText3D::FindLabel() {
    if (!_text) _text = GameObject().GetComponent<platform::TextMesh>();
    return static_cast<bool>(_text);
}

float LocalisedRTLText3D::CurrentSize() const {
    const platform::TextMesh* mesh = _text.Get();
    if (!mesh) return 0;
    // A font size of 100 draws a line as tall as a character size of 1.
    return mesh->FontSize() > 0 ? static_cast<float>(mesh->FontSize()) : std::round(mesh->CharacterSize() * 100.0f);
}

void LocalisedRTLText3D::Apply(bool pRightToLeft, float pSize) {
    platform::TextMesh* mesh = _text.Get();
    if (!mesh) return;
    mesh->SetFontSize(static_cast<int>(std::lround(pSize)));
    mesh->SetRightToLeft(pRightToLeft);
    mesh->SetFont(pRightToLeft ? Localisation::ArabicFont() : Localisation::DefaultFont());
}
