#include "localisation/LocalisedUIText.h"

#include "localisation/LabelTranslation.h"
#include "platform/ui/Label.h"
#include "platform/ui/RichLabel.h"

// Without a label of its kind there is nothing to translate, and nothing worth a log line.
void LocalisedUIText::Start() {
    // Only a plain label: a rich one has its own translator.
    platform::Label* label = nullptr;
    for (platform::Label* l : GameObject().GetComponents<platform::Label>())
        if (!dynamic_cast<platform::RichLabel*>(l)) {
            label = l;
            break;
        }
    TranslateAuthoredText(label, &GameObject());
}
