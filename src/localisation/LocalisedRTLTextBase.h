#pragma once
// What the two right-to-left label components share: while enabled they listen for every new
// string table and prepare their label for the current language (the right-to-left font, the
// authored size plus RTL_EXTRA_SIZE and forced right-to-left shaping in a right-to-left language;
// the default font and the authored size otherwise). They never touch the text itself.
//
// The authored size is read once, when the component first finds its label, so showing and hiding
// a label never lets the extra pixels pile up. A size somebody else sets later (a screen's
// ResizeFont) is taken as the new authored size.
#include "platform/core/Component.h"

class LocalisedRTLTextBase : public platform::Component {
public:
    static constexpr float RTL_EXTRA_SIZE = 5;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Re-applies the current language's settings to the label; nothing without a label.
    void InitTextValue();
    bool Listening() const { return subscription_ != 0; }

protected:
    // Takes the label of this object into _text; false when there is none.
    virtual bool FindLabel() = 0;
    virtual float CurrentSize() const = 0;
    virtual void Apply(bool pRightToLeft, float pSize) = 0;

private:
    void Unsubscribe();
    int subscription_ = 0;
    float authoredSize_ = -1;
    float appliedSize_ = -1;
};
