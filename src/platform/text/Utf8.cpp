/*
 * Turns UTF-8 text into code points that remember their byte offset and length, and turns single
 * code points back into bytes. Decoding reads a lead byte, gathers its continuation bytes and
 * checks the result; anything that fails costs one byte and yields U+FFFD, so decoding goes on to
 * the end of the text.
 */
#include "platform/text/Utf8.h"

namespace platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

} // namespace

std::vector<CodePoint> DecodeUtf8(std::string_view text) {
    std::vector<CodePoint> out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        size_t need = 0;
        char32_t value = 0;
        char32_t minimum = 0;
        if (c < 0x80) {
            out.push_back({c, i, 1});
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            // The lead byte gives the count of bytes to follow, the top bits of the value and the
            // smallest value that needs this length. C0 80 would decode to 0, below 0x80, and is
            // refused as overlong.
            need = 1; value = c & 0x1F; minimum = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            need = 2; value = c & 0x0F; minimum = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            need = 3; value = c & 0x07; minimum = 0x10000;
        } else {
            out.push_back({kReplacement, i, 1});
            ++i;
            continue;
        }
        // The last byte needed sits at i + need, so this keeps the loop below from reading past
        // the end.
        bool ok = i + need < text.size();
        for (size_t k = 1; ok && k <= need; ++k) {
            auto cc = static_cast<unsigned char>(text[i + k]);
            if (!IsContinuation(cc)) ok = false;
            else value = (value << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are as damaged as a cut sequence.
        if (!ok || value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            // Only the lead byte is skipped, so a good character right after the damage survives:
            // E2 82 41 gives U+FFFD, U+FFFD, 'A'.
            out.push_back({kReplacement, i, 1});
            ++i;
            continue;
        }
        out.push_back({value, i, need + 1});
        i += need + 1;
    }
    return out;
}

// Picks the shortest form by value: 0x20AC takes three bytes, E2 82 AC.
void AppendUtf8(std::string& out, char32_t v) {
    if (v < 0x80) {
        out += static_cast<char>(v);
    } else if (v < 0x800) {
        out += static_cast<char>(0xC0 | (v >> 6));
        out += static_cast<char>(0x80 | (v & 0x3F));
    } else if (v < 0x10000) {
        out += static_cast<char>(0xE0 | (v >> 12));
        out += static_cast<char>(0x80 | ((v >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (v & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (v >> 18));
        out += static_cast<char>(0x80 | ((v >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((v >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (v & 0x3F));
    }
}

} // namespace platform
