#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Kavu::Sim {

// Standard Base64 (RFC 4648 alphabet, "=" padding), as the BLE plugins carry binary values in text.
class Base64 {
public:
    static std::string Encode(std::span<const std::uint8_t> bytes);
    // Empty when the text is not padded standard Base64.
    static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
};

}  // namespace Kavu::Sim
