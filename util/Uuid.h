#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Kavu::Util {

// Bluetooth UUID text forms.
class Uuid {
public:
    // The full 128-bit form in lower case; a 16- or 32-bit short form (4 or 8 hex digits) is placed on
    // the Bluetooth base UUID. Other text is only lower-cased.
    static std::string Full(std::string_view uuid);
    // A 16- or 32-bit short form placed on the Bluetooth base UUID as given, the base in the upper case the
    // platforms write it in; other text unchanged.
    static std::string OnBase(std::string_view uuid);
    // The 16 bytes in the little-endian order of advertising data; throws std::invalid_argument when the
    // full form is not 32 hex digits in the 8-4-4-4-12 layout.
    static std::array<std::uint8_t, 16> LittleEndianBytes(std::string_view uuid);
};

}  // namespace Kavu::Util
