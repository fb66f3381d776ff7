#pragma once
// UTF-8 walking for the text layout: every step keeps the byte offset so styled spans, bidi runs and
// font runs can all point back into the same string.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct CodePoint {
    char32_t value = 0;
    size_t offset = 0; // first byte in the source
    size_t length = 0; // bytes it takes
};

// Damaged sequences decode as U+FFFD one byte at a time, so a bad string still lays out.
std::vector<CodePoint> DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t value);

} // namespace platform
