#pragma once
// The one step every label translator takes: the label's authored text is a key, and the label
// shows that key's text in the current table instead (or "^" + key when the table lacks it).
#include "localisation/Localisation.h"
#include "platform/core/SceneObject.h"

template <class L>
void TranslateAuthoredText(L* pLabel, const platform::SceneObject* pContext) {
    if (!pLabel) return;
    pLabel->SetText(Localisation::GetString(pLabel->Text(), pContext));
}
