/*
 * Tells whether a motion event's info holds a direction or a button id.
 */
#pragma once

#include <cstdint>

namespace Kavu::Interaction {

enum class MotionType : std::int32_t {
    Rotary = 0,
    Button = 1,
};

}  // namespace Kavu::Interaction
