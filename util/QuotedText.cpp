/*
 * Builds a quoted, escaped and length-limited copy of arbitrary bytes.
 */
#include "util/QuotedText.h"

namespace Kavu::Util {

std::string QuotedText(std::string_view text, std::size_t maxBytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string quoted = "\"";
    for (const char c : text.substr(0, maxBytes)) {
        // Where char is signed, bytes from 0x80 up would be negative and index outside kHex; as
        // unsigned, 0xE9 picks 'E' and '9'.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && c != '"' && c != '\\') {
            quoted += c;
        } else {
            quoted += "\\x";
            quoted += kHex[byte >> 4];
            quoted += kHex[byte & 0xf];
        }
    }
    if (text.size() > maxBytes) quoted += "...";
    return quoted + "\"";
}

}  // namespace Kavu::Util
