#pragma once
// Where a wrapped line may end. Spaces are the break points of most of our languages; Chinese and
// Japanese break between any two characters, except that a line never starts with closing
// punctuation or a small kana, never ends with an opening bracket, and a no-break space holds its
// neighbours together (French puts one before "!" and "?").
#include <cstddef>
#include <string_view>
#include <vector>

namespace platform {

// Byte offsets in `paragraph` (no line breaks in it) where a new line may begin, in order.
std::vector<size_t> LineBreakPoints(std::string_view paragraph);

} // namespace platform
