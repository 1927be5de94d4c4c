#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Kavu::Util {

// Text from a file of unknown content as an error message may show it: in double quotes, each byte
// outside printable ASCII (and each quote and backslash) escaped as \xNN, cut after maxBytes of the
// input with "..." so that a binary file cannot flood or garble the terminal.
std::string QuotedText(std::string_view text, std::size_t maxBytes = 48);

}  // namespace Kavu::Util
