#pragma once
// Prepares a text placed on the map for the current language and again after every new string
// table (see LocalisedRTLTextBase). A map text sized by its character height alone counts as the
// font size that height stands for.
#include "localisation/LocalisedRTLTextBase.h"
#include "platform/core/Handle.h"
#include "platform/render/TextMesh.h"

class LocalisedRTLText3D final : public LocalisedRTLTextBase {
public:
    platform::Ref<platform::TextMesh> _text; // found on this object when enabled

protected:
    bool FindLabel() override;
    float CurrentSize() const override;
    void Apply(bool pRightToLeft, float pSize) override;
};
