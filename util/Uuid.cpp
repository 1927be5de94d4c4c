/*
 * Expands short UUID text to the full form and turns the full form into bytes. LittleEndianBytes
 * goes through Full, which goes through OnBase, so it accepts short forms too and HexValue needs
 * only lower-case digits.
 */
#include "util/Uuid.h"

#include <stdexcept>

#include "util/AsciiCase.h"

namespace Kavu::Util {

namespace {

constexpr std::string_view kBaseSuffix = "-0000-1000-8000-00805F9B34FB";

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string Uuid::Full(std::string_view uuid) {
    return LowerAscii(OnBase(uuid));
}

std::string Uuid::OnBase(std::string_view uuid) {
    // Length alone decides here; whether the characters are hex digits is checked only in
    // LittleEndianBytes.
    if (uuid.size() == 4) return "0000" + std::string(uuid) + std::string(kBaseSuffix);
    if (uuid.size() == 8) return std::string(uuid) + std::string(kBaseSuffix);
    return std::string(uuid);
}

std::array<std::uint8_t, 16> Uuid::LittleEndianBytes(std::string_view uuid) {
    const std::string full = Full(uuid);
    const bool dashesInPlace =
        full.size() == 36 && full[8] == '-' && full[13] == '-' && full[18] == '-' && full[23] == '-';
    if (!dashesInPlace) throw std::invalid_argument("not a 128-bit UUID: " + full);
    std::array<std::uint8_t, 16> bytes{};
    std::size_t nibble = 0;
    for (char c : full) {
        if (c == '-') continue;
        const int value = HexValue(c);
        if (value < 0) throw std::invalid_argument("not a 128-bit UUID: " + full);
        // Text runs from the most significant byte; advertising data from the least.
        std::uint8_t& byte = bytes[15 - nibble / 2];
        // The first digit of a pair sets the high half, the second joins it: for "180f", 0x18
        // lands in bytes[13] and 0x0F in bytes[12].
        byte = static_cast<std::uint8_t>(nibble % 2 == 0 ? value << 4 : byte | value);
        ++nibble;
    }
    return bytes;
}

}  // namespace Kavu::Util
