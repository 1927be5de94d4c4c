#pragma once

#include <string>
#include <string_view>

namespace Kavu::Util {

// Lower-cases the ASCII letters and leaves every other byte, so keys and names compare the same whatever
// the locale.
inline void LowerAsciiInPlace(std::string& text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

inline std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    LowerAsciiInPlace(lower);
    return lower;
}

}  // namespace Kavu::Util
