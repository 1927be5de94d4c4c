#pragma once

#include <string>
#include <string_view>

namespace Kavu::Util {

// Lower-cases every letter of UTF-8 text by its one-to-one Unicode mapping (U+0130 becomes a plain "i"),
// whatever the locale. Bytes that are not well-formed UTF-8 are kept as they are.
std::string LowerUtf8(std::string_view text);

}  // namespace Kavu::Util
