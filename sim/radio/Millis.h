#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"

namespace Kavu::Sim {

// Times in the simulator's files: milliseconds, with a fraction only when the time has one.
class Millis {
public:
    // For times from 0 on.
    static std::string Format(std::chrono::microseconds time);
    // Empty unless the text is a whole decimal number of milliseconds, optionally with a fraction, that
    // the clock can count.
    static std::optional<std::chrono::microseconds> Parse(std::string_view text);
};

}  // namespace Kavu::Sim
