#pragma once

#include <cstdint>
#include <string>

namespace Kavu {

enum class LogLevel : std::int32_t {
    Verbose = -1,
    Trace = 0,
    Debug = 1,
    Info = 2,
    Warning = 3,
    Error = 4,
    Off = 5,
};

// The member's name ("Debug"); the number for a value that names no member.
std::string ToString(LogLevel level);

}  // namespace Kavu
