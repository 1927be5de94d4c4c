#pragma once

#include <cstdint>

namespace Kavu::Interaction {

// The rotary direction; a button event carries the button's id here instead, so any 32-bit value is valid.
enum class MotionInfo : std::int32_t {
    Clockwise = 0,
    CounterClockwise = 1,
};

}  // namespace Kavu::Interaction
