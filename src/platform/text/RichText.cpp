/*
 * Splits marked-up text into plain text and styled byte ranges over it in a single pass.
 * ParseRichText finds each candidate tag and gives its body to ApplyTag, which updates a stack of
 * open tags; StyleOf then turns that stack into the style for the text that follows. Append is
 * where the parser adds both text and spans, which keeps the two in step. Anything ApplyTag
 * refuses is appended as ordinary text.
 */
#include "platform/text/RichText.h"

#include <charconv>
#include <cmath>

namespace platform {

namespace {

enum class TagKind { Bold, Italic, Color, Size };

// color has meaning only for TagKind::Color and size only for TagKind::Size.
struct OpenTag {
    TagKind kind;
    Color color;
    float size = 0;
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string_view Unquote(std::string_view v) {
    // Quotes are removed only as a matching pair; the length test keeps a lone quote from counting
    // as both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

std::optional<Color> ParseHexColor(std::string_view v) {
    v = Unquote(v);
    if (v.empty() || v.front() != '#') return std::nullopt;
    v.remove_prefix(1);
    if (v.size() != 6 && v.size() != 8) return std::nullopt;
    // Alpha starts at 255, so six digits mean opaque. "#ff8000" gives 255, 128, 0, 255, and
    // "#ff800080" changes the last to 128.
    int bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < v.size(); i += 2) {
        int hi = HexDigit(v[i]), lo = HexDigit(v[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i / 2] = hi * 16 + lo;
    }
    return Color::Rgba8(bytes[0], bytes[1], bytes[2], bytes[3]);
}

std::optional<float> ParseSize(std::string_view v) {
    v = Unquote(v);
    if (v.size() > 2 && v.substr(v.size() - 2) == "px") v.remove_suffix(2);
    float value = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    // The whole value must be used up, so "12px" gives 12 but "12pt" is refused. Zero, negative
    // sizes and anything above 1000 are refused too, and the tag then stays in the text.
    if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(value) || value <= 0 || value > 1000)
        return std::nullopt;
    return value;
}

TextStyle StyleOf(const std::vector<OpenTag>& stack) {
    TextStyle s;
    // Goes from the oldest tag to the newest, so the innermost colour or size wins, and closing it
    // brings the outer one back.
    for (const auto& t : stack) {
        switch (t.kind) {
        case TagKind::Bold: s.bold = true; break;
        case TagKind::Italic: s.italic = true; break;
        case TagKind::Color: s.color = t.color; break;
        case TagKind::Size: s.size = t.size; break;
        }
    }
    return s;
}

void Append(RichText& out, std::string_view text, const TextStyle& style) {
    if (text.empty()) return;
    // Text in the same style that follows directly extends the last span. In "a<b></b>c" the
    // letters a and c share one span of length 2.
    if (!out.spans.empty() && out.spans.back().style == style &&
        out.spans.back().start + out.spans.back().length == out.plain.size()) {
        out.spans.back().length += text.size();
    } else {
        out.spans.push_back({out.plain.size(), text.size(), style});
    }
    // Must come after the span is recorded, because the size of plain before the append is the
    // span's start.
    out.plain.append(text);
}

// Reads the tag body (between '<' and '>'); false when it is not markup this parser knows.
bool ApplyTag(std::string_view body, std::vector<OpenTag>& stack) {
    if (!body.empty() && body.front() == '/') {
        std::string_view name = body.substr(1);
        TagKind kind;
        if (name == "b") kind = TagKind::Bold;
        else if (name == "i") kind = TagKind::Italic;
        else if (name == "color") kind = TagKind::Color;
        else if (name == "size") kind = TagKind::Size;
        else return false;
        // Searches from the newest tag and removes just the match, so tags may overlap: after
        // "<b><i></b>" italic is still open. With two colours open, the inner one closes first.
        for (size_t i = stack.size(); i-- > 0;) {
            if (stack[i].kind == kind) {
                stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }
    // Names must match exactly; "<B>" or "<b >" is not a tag.
    if (body == "b") { stack.push_back({TagKind::Bold, {}, 0}); return true; }
    if (body == "i") { stack.push_back({TagKind::Italic, {}, 0}); return true; }
    auto eq = body.find('=');
    if (eq == std::string_view::npos) return false;
    std::string_view name = body.substr(0, eq), value = body.substr(eq + 1);
    if (name == "color") {
        auto c = ParseHexColor(value);
        if (!c) return false;
        stack.push_back({TagKind::Color, *c, 0});
        return true;
    }
    if (name == "size") {
        auto s = ParseSize(value);
        if (!s) return false;
        stack.push_back({TagKind::Size, {}, *s});
        return true;
    }
    return false;
}

} // namespace

RichText ParseRichText(std::string_view source) {
    RichText out;
    // Removing tags can only shorten the text, so the source length is enough room.
    out.plain.reserve(source.size());
    std::vector<OpenTag> stack;
    TextStyle style;
    size_t i = 0;
    while (i < source.size()) {
        size_t lt = source.find('<', i);
        if (lt == std::string_view::npos) {
            Append(out, source.substr(i), style);
            break;
        }
        Append(out, source.substr(i, lt - i), style);
        size_t gt = source.find('>', lt + 1);
        size_t nextLt = source.find('<', lt + 1);
        // In "a < b <b>c" the '<' at 2 meets another at 6 before the '>' at 8, so it is kept as
        // text, and the search resumes at 3 and finds the real tag.
        if (gt == std::string_view::npos || (nextLt != std::string_view::npos && nextLt < gt)) {
            // "a < b" or "<<b>": this '<' is just a character.
            Append(out, source.substr(lt, 1), style);
            i = lt + 1;
            continue;
        }
        std::string_view body = source.substr(lt + 1, gt - lt - 1);
        // ApplyTag leaves the stack alone when it returns false, so the style needs rebuilding
        // only on success.
        if (ApplyTag(body, stack)) {
            style = StyleOf(stack);
        } else {
            Append(out, source.substr(lt, gt - lt + 1), style);
        }
        i = gt + 1;
    }
    return out;
}

RichText PlainRichText(std::string_view source) {
    RichText out;
    out.plain = std::string(source);
    // Empty text gets no span, keeping the rule that spans are never empty.
    if (!out.plain.empty()) out.spans.push_back({0, out.plain.size(), {}});
    return out;
}

} // namespace platform
