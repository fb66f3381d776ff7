#include "localisation/LocalisedRichText3D.h"

#include "localisation/LabelTranslation.h"
#include "platform/render/TextMesh.h"

// Without a label of its kind there is nothing to translate, and nothing worth a log line.
void LocalisedRichText3D::Start() {
    platform::TextMesh* label = GameObject().GetComponent<platform::TextMesh>();
    TranslateAuthoredText(label, &GameObject());
}
