#pragma once

#include <cstddef>
#include <limits>
#include <string>

namespace Kavu::Sim {

// A simulated watch's identity on the radio and the rate of its stream.
struct WatchConfig {
    std::string name = "Kavu Watch";
    std::string address = "D4:6A:91:4C:00:01";
    int rssi = -58;
    // The platform reports no device name: only the scan record carries it.
    bool nameOnlyInAdvertisement = false;
    // Updates per second while the output characteristic is subscribed.
    double updateRate = 50.0;
    // How many of the latest haptic commands the watch keeps; a long run keeps a few, so it stays small.
    std::size_t inputsKept = std::numeric_limits<std::size_t>::max();
};

}  // namespace Kavu::Sim
