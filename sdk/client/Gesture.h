#pragma once

#include <cstdint>

namespace Kavu::Interaction {

// A gesture the watch recognised; numbers match the protocol's GestureType, so conversion is by number.
enum class Gesture : std::int32_t {
    NoGesture = 0,
    Tap = 1,
    Clench = 2,
};

}  // namespace Kavu::Interaction
