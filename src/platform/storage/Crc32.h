#pragma once
// CRC-32 (the zlib/PNG polynomial): the store uses it to notice damaged saves, the picture
// reader to check PNG headers. Pass the previous result as `crc` to continue over several pieces.
#include <cstdint>
#include <string_view>

namespace platform {

std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc = 0);

} // namespace platform
