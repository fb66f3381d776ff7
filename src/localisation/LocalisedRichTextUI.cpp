#include "localisation/LocalisedRichTextUI.h"

#include "localisation/LabelTranslation.h"
#include "platform/ui/RichLabel.h"

// Without a label of its kind there is nothing to translate, and nothing worth a log line.
void LocalisedRichTextUI::Start() {
    platform::RichLabel* label = GameObject().GetComponent<platform::RichLabel>();
    TranslateAuthoredText(label, &GameObject());
}
