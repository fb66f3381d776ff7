#pragma once
// Plain text laid out in its object's rect. The backend renders a text to a texture once and reuses
// it while the label's revision stays the same, so every change of what is drawn bumps it.
#include <cstdint>
#include <string>

#include "platform/render/DrawList.h"
#include "platform/render/PictureId.h"
#include "platform/ui/Graphic.h"

namespace platform {

class Label : public Graphic {
public:
    Label() : Graphic(false) {}

    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    // Pixels of the reference screen at scale 1.
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size);
    PictureId Font() const { return font_; } // kNoPicture = the default font
    void SetFont(PictureId font);
    void SetFont(const std::string& resourcePath);
    TextAlign Align() const { return align_; }
    void SetAlign(TextAlign a);
    TextVAlign VAlign() const { return valign_; }
    void SetVAlign(TextVAlign a);
    bool Wrap() const { return wrap_; }
    void SetWrap(bool on);
    bool Outline() const { return outline_; }
    void SetOutline(bool on);
    bool RichText() const { return richText_; }
    void SetRichText(bool on);

    uint32_t Revision() const { return revision_; }
    // Stable and unique while the label lives: the backend's cache key.
    uint64_t Key() const { return (static_cast<uint64_t>(HandleSlot()) << 32) | HandleGeneration(); }

    void EmitDraw(DrawList& list, const Affine2& toScreen, const CanvasRect& rect) override;

protected:
    void Bump() { ++revision_; }
    void ColorChanged() override { Bump(); }
    template <class T>
    void Change(T& field, const T& value) {
        if (field == value) return;
        field = value;
        Bump();
    }

    std::string text_;
    float fontSize_ = 32;
    PictureId font_ = kNoPicture;
    TextAlign align_ = TextAlign::Center;
    TextVAlign valign_ = TextVAlign::Middle;
    bool wrap_ = false;
    bool outline_ = false;
    bool richText_ = false;
    bool rightToLeft_ = false;
    bool keepDigits_ = false;

private:
    uint32_t revision_ = 1;
    // What the last frame drew: scaling the label changes the rendered size too.
    float drawnSize_ = -1;
    float drawnWidth_ = -1;
};

} // namespace platform
