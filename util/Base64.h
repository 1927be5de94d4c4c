#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Kavu::Util {

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks), as the platform stacks send values.
// Decoding is strict: any other character, a misplaced "=" or a length that is not a multiple of 4 is
// bad input.
class Base64 {
public:
    // Room that decoding text of this length needs at most.
    static constexpr std::size_t MaxDecodedSize(std::size_t textLength) { return textLength / 4 * 3; }

    // Decodes into out and returns the number of bytes written; nothing for bad input or when out is too
    // small. Allocates nothing.
    static std::optional<std::size_t> Decode(std::string_view text, std::span<std::uint8_t> out);

    // Decodes into out, reusing its capacity; returns false and leaves out empty for bad input.
    static bool Decode(std::string_view text, std::vector<std::uint8_t>& out);

    // The decoded bytes; nothing for bad input.
    static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);

    static std::string Encode(std::span<const std::uint8_t> bytes);
    // Appends the text to out: a message that carries a value is built in one string.
    static void EncodeAppend(std::span<const std::uint8_t> bytes, std::string& out);
    static constexpr std::size_t EncodedSize(std::size_t byteCount) { return (byteCount + 2) / 3 * 4; }
};

}  // namespace Kavu::Util
