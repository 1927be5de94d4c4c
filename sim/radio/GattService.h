#pragma once

#include <string>
#include <vector>

#include "sim/radio/GattCharacteristic.h"

namespace Kavu::Sim {

// One primary service of a simulated peripheral's GATT table.
struct GattService {
    std::string uuid;
    std::vector<GattCharacteristic> characteristics;
};

}  // namespace Kavu::Sim
