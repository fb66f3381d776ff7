#pragma once
// What one frame draws, flattened for a backend: the world layer first (already converted through the
// camera), then the canvases, all in canvas pixels of the 1920 x 1080 reference screen (origin top
// left, y down). A backend only letterboxes this to its window; it never sees scene objects.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Color.h"
#include "platform/render/DrawArray.h"
#include "platform/render/PictureId.h"

namespace platform {

constexpr int kReferenceWidth = 1920;
constexpr int kReferenceHeight = 1080;

enum class FillMethod : uint8_t { None, Horizontal, Vertical, Radial360 };

struct DrawSprite {
    PictureId picture = kNoPicture; // kNoPicture draws a plain rectangle in `color`
    float x = 0, y = 0;             // where the pivot lands
    float width = 0, height = 0;    // drawn size, before rotation
    float pivotX = 0.5f, pivotY = 0.5f; // 0..1 from the picture's left / top
    float rotationDeg = 0;          // counter-clockwise on screen
    Color color;
    bool flipX = false, flipY = false;
    FillMethod fill = FillMethod::None;
    float fillAmount = 1;           // 0..1
    int fillOrigin = 0;             // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial360: 0 bottom, 1 right, 2 top, 3 left
    bool fillClockwise = true;
    bool operator==(const DrawSprite&) const = default;
};

enum class TextAlign : uint8_t { Left, Center, Right };
enum class TextVAlign : uint8_t { Top, Middle, Bottom };

struct DrawText {
    // Valid only during the Render call; `key` and `revision` let a backend cache the rendered text:
    // the same key with the same revision has the same text, font, size and flags.
    const std::string* text = nullptr;
    uint64_t key = 0;
    uint32_t revision = 0;
    PictureId font = kNoPicture;    // a font resource; kNoPicture = default font
    float size = 32;                // pixel height of the font
    Color color;
    float x = 0, y = 0, width = 0, height = 0; // the box the text is laid out in (top left, size)
    float rotationDeg = 0;
    TextAlign align = TextAlign::Center;
    TextVAlign valign = TextVAlign::Middle;
    bool wrap = false;
    bool rightToLeft = false;       // lay the text out right to left (bidi reordering and shaping)
    bool keepDigitsAsWritten = false; // with rightToLeft: digits keep their written order
    bool richText = false;          // <b>, <i>, <color=#rrggbb>, <size=N> tags are markup, not text
    bool outline = false;           // a dark outline so the text reads over any picture
};

struct DrawCommand {
    enum class Kind : uint8_t { Sprite, Text } kind;
    uint32_t index; // into sprites or texts
};

struct DrawList {
    Color clearColor = Color::Black();
    DrawArray<DrawSprite> sprites;
    std::vector<DrawText> texts;
    DrawArray<DrawCommand> commands; // in drawing order, back to front

    void Clear() {
        sprites.clear();
        texts.clear();
        commands.clear();
    }
    void Add(const DrawSprite& s) {
        commands.push_back({DrawCommand::Kind::Sprite, static_cast<uint32_t>(sprites.size())});
        sprites.push_back(s);
    }
    void Add(const DrawText& t) {
        commands.push_back({DrawCommand::Kind::Text, static_cast<uint32_t>(texts.size())});
        texts.push_back(t);
    }
};

} // namespace platform
