#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Clock.h"
#include "watch_input.pb.h"

namespace Kavu::Sim {

// One write that reached a simulated watch's input characteristic.
struct ReceivedInput {
    // On the clock, when the watch received it.
    std::chrono::microseconds at{};
    std::vector<std::uint8_t> bytes;
    // Empty when the bytes are not an InputUpdate.
    std::optional<Proto::InputUpdate> message;
};

}  // namespace Kavu::Sim
