/*
 * Computes a CRC-32 one byte at a time, using a 256-entry table worked out at compile time.
 */
#include "platform/storage/Crc32.h"

#include <array>

namespace platform {
namespace {

constexpr std::array<std::uint32_t, 256> MakeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kTable = MakeTable();

} // namespace

std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc) {
    // Inverting on entry undoes the inversion on return, so Crc32("cd", Crc32("ab")) equals
    // Crc32("abcd").
    crc = ~crc;
    for (char ch : bytes) crc = kTable[(crc ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

} // namespace platform
