#pragma once

#include <cstdint>
#include <vector>

namespace Kavu::Sim {

// What a watch sends and does in one tick of its stream.
struct SourceStep {
    // Payloads for the output characteristic, one notification each, in order.
    std::vector<std::vector<std::uint8_t>> notifications;
    // After sending: drop out of range, or end the link from the watch's side.
    bool loseLink = false;
    bool hangUp = false;
};

}  // namespace Kavu::Sim
