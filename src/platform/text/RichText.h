#pragma once
// Rich-text markup: <b>, <i>, <color=#rrggbb[aa]>, <size=N> and their closing tags. The tags are
// taken out before any bidi reordering, so right-to-left text can never turn them inside out.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Color.h"

namespace platform {

struct TextStyle {
    bool bold = false;
    bool italic = false;
    std::optional<Color> color; // none: the text's own colour
    float size = 0;             // pixel height; 0: the text's own size
    bool operator==(const TextStyle&) const = default;
};

struct StyledSpan {
    size_t start = 0;  // byte range in RichText::plain
    size_t length = 0;
    TextStyle style;
};

struct RichText {
    std::string plain;             // the text with the markup taken out
    std::vector<StyledSpan> spans; // cover `plain` in order, no gaps, no empty spans
};

// Anything that is not a well-formed known tag (unknown names, bad colours, a closing tag with
// nothing open) stays in the text as written. Tags left open run to the end.
RichText ParseRichText(std::string_view source);

// The text as one unstyled span, for text without markup.
RichText PlainRichText(std::string_view source);

} // namespace platform
