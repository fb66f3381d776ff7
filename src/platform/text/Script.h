#pragma once
// A coarse writing-system guess per code point: enough to pick a shaping script for HarfBuzz, to keep
// a fallback font off scripts another font draws better, and to find break points in CJK text.
#include <string_view>

namespace platform {

enum class Script : unsigned char {
    Common,    // digits, punctuation, spaces: belong to whatever surrounds them
    Inherited, // combining marks and joiners: belong to the character before
    Latin, Greek, Cyrillic, Arabic, Hebrew, Thai, Han, Kana, Hangul,
};

Script ScriptOf(char32_t c);
bool IsRightToLeftScript(Script s);
// The ISO 15924 tag HarfBuzz takes ("Arab", "Hebr", ...); "Zyyy" for Common.
const char* ScriptTag(Script s);
// "Arabic", "Hebrew", ... as written in font descriptors; Common when the name is unknown.
Script ScriptFromName(std::string_view name);
// CJK text has no spaces: a line may break before or after any of its characters.
bool BreaksAnywhere(char32_t c);

} // namespace platform
