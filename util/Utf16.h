#pragma once

#include <span>
#include <string>
#include <string_view>

namespace Kavu::Util {

// UTF-8 text to and from the zero-terminated UTF-16 buffers of native libraries. Invalid input turns into
// U+FFFD rather than failing.
class Utf16 {
public:
    static std::u16string FromUtf8(std::string_view text);
    static std::string ToUtf8(std::u16string_view text);
    // The same conversions refusing invalid input: false, out unspecified, for an invalid UTF-8 sequence
    // or an unpaired surrogate. They reuse out's storage.
    static bool FromUtf8Exactly(std::string_view text, std::u16string& out);
    static bool ToUtf8Exactly(std::u16string_view text, std::string& out);

    // Writes the text and a terminating zero, cut to fit (never inside a surrogate pair).
    static void Write(std::string_view text, std::span<char16_t> buffer);
    // The text up to the first zero, or the whole buffer when it holds none.
    static std::string Read(std::span<const char16_t> buffer);
};

}  // namespace Kavu::Util
