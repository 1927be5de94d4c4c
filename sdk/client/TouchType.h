#pragma once

#include <cstdint>

namespace Kavu::Interaction {

// What happened on the watch's touch screen; numbers match the protocol's TouchEventType, and numbers it
// does not declare pass through unchanged.
enum class TouchType : std::int32_t {
    None = 0,
    On = 1,
    Off = 2,
    Move = 3,
    Cancel = 4,
};

}  // namespace Kavu::Interaction
