#pragma once

#include <stdexcept>
#include <string>

namespace Kavu::Proto {

// Thrown when bytes are not a valid encoding of the expected message; no partial message escapes.
class ParseError : public std::runtime_error {
public:
    explicit ParseError(const std::string& messageName)
        : std::runtime_error("Bytes are not a valid " + messageName) {}
};

}  // namespace Kavu::Proto
