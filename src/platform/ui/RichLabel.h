#pragma once
// A label whose text carries markup (<b>, <i>, <color=#rrggbb>, <size=N>) and that can be laid out
// right to left for Arabic and Persian. Shaping is the backend's work; this only carries the options.
#include "platform/ui/Label.h"

namespace platform {

class RichLabel final : public Label {
public:
    RichLabel() { richText_ = true; }

    bool RightToLeft() const { return rightToLeft_; }
    // Forced right-to-left shaping, whatever the text's own direction.
    void SetRightToLeft(bool on) { Change(rightToLeft_, on); }
    bool KeepDigits() const { return keepDigits_; }
    // Digits keep their written order inside right-to-left text.
    void SetKeepDigits(bool on) { Change(keepDigits_, on); }
    bool KeepTags() const { return keepTags_; }
    void SetKeepTags(bool on) { Change(keepTags_, on); }
    // Kept for the language data that sets it; Persian shapes the same way here.
    bool Farsi() const { return farsi_; }
    void SetFarsi(bool on) { farsi_ = on; }
    // Asks the backend to shape the text again.
    void Reshape() { Bump(); }

private:
    bool keepTags_ = true;
    bool farsi_ = false;
};

} // namespace platform
