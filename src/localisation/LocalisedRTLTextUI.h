#pragma once
// Prepares a rich label of the screen canvas for the current language and again after every new
// string table (see LocalisedRTLTextBase).
#include "localisation/LocalisedRTLTextBase.h"
#include "platform/core/Handle.h"
#include "platform/ui/RichLabel.h"

class LocalisedRTLTextUI final : public LocalisedRTLTextBase {
public:
    platform::Ref<platform::RichLabel> _text; // found on this object when enabled

protected:
    bool FindLabel() override;
    float CurrentSize() const override;
    void Apply(bool pRightToLeft, float pSize) override;
};
