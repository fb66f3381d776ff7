#pragma once
// A text label placed on the map (the hearts-lost numbers, level numbers on buttons).
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Color.h"
#include "platform/render/DrawList.h"
#include "platform/render/WorldDrawable.h"

namespace platform {

class TextMesh final : public WorldDrawable {
public:
    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    // Height of a line in map units at scale 1.
    float CharacterSize() const { return characterSize_; }
    void SetCharacterSize(float s);
    int FontSize() const { return fontSize_; }
    void SetFontSize(int s);
    Color GetColor() const { return color_; }
    void SetColor(Color c);
    PictureId Font() const { return font_; }
    void SetFont(PictureId f);
    TextAlign Alignment() const { return align_; }
    void SetAlignment(TextAlign a);
    void SetOutline(bool on);
    // Right-to-left label options, used by the language components.
    void SetRightToLeft(bool on);
    bool RightToLeft() const { return rightToLeft_; }
    void SetRichText(bool on);
    uint32_t Revision() const { return revision_; }

    void Emit(DrawList& list, const CameraView& camera) const override;

private:
    std::string text_;
    float characterSize_ = 0.5f;
    int fontSize_ = 0; // 0: follow characterSize
    Color color_;
    PictureId font_ = kNoPicture;
    TextAlign align_ = TextAlign::Center;
    bool outline_ = true;
    bool rightToLeft_ = false;
    bool richText_ = false;
    uint32_t revision_ = 1;
};

} // namespace platform
