#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Kavu::Sim {

// One advertisement as the central's scanner sees it.
struct AdvertisementReport {
    std::string address;
    // Empty when the platform knows no name for the device.
    std::string name;
    int rssi = 0;
    std::vector<std::uint8_t> bytes;
};

}  // namespace Kavu::Sim
