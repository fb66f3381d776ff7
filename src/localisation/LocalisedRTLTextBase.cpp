#include "localisation/LocalisedRTLTextBase.h"

#include "localisation/Localisation.h"
#include "localisation/RightToLeftLanguage.h"
#include "platform/core/Handle.h"

void LocalisedRTLTextBase::OnEnable() {
    FindLabel();
    InitTextValue();
    Unsubscribe(); // never twice on the list, whatever order enable and destroy come in
    platform::Ref<LocalisedRTLTextBase> self(this);
    subscription_ = Localisation::LanguageChanged.Add([self] {
        if (self) self->InitTextValue();
    });
}

void LocalisedRTLTextBase::OnDisable() { Unsubscribe(); }

// A component destroyed while enabled may not see OnDisable first; the event must not keep it.
void LocalisedRTLTextBase::OnDestroy() { Unsubscribe(); }

void LocalisedRTLTextBase::Unsubscribe() {
    if (subscription_ == 0) return;
    Localisation::LanguageChanged.Remove(subscription_);
    subscription_ = 0;
}

void LocalisedRTLTextBase::InitTextValue() {
    if (!FindLabel()) return;
    const float now = CurrentSize();
    if (authoredSize_ < 0 || now != appliedSize_) authoredSize_ = now;
    const bool rtl = IsRightToLeftLanguage(Localisation::CurrentLanguage);
    appliedSize_ = rtl ? authoredSize_ + RTL_EXTRA_SIZE : authoredSize_;
    Apply(rtl, appliedSize_);
}
