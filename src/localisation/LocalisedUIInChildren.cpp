/*
 * Treats the current text of each listed label as a key and translates it, logging an error for an
 * empty list and passing over empty entries.
 */
#include "localisation/LocalisedUIInChildren.h"

#include "localisation/LabelTranslation.h"
#include "platform/core/Log.h"

void LocalisedUIInChildren::Awake() {
    if (texts.empty()) platform::Log::Error("Не выставлен текст! (object '" + GameObject().Name() + "')");
    for (const platform::Ref<platform::Label>& text : texts)
        if (platform::Label* label = text.Get()) TranslateAuthoredText(label, &label->GameObject());
}
