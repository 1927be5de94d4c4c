#pragma once

#include <string>
#include <vector>

#include "sim/radio/GattService.h"

namespace Kavu::Sim {

// What the radio knows of a peripheral: how it advertises and what it serves. Fixed once the peripheral
// exists.
struct PeripheralProfile {
    std::string address;
    // The complete local name in the scan record.
    std::string name;
    // The platform reports no device name, so the name is found only in the scan record.
    bool nameOnlyInAdvertisement = false;
    std::vector<std::string> advertisedServices;
    // The application's services; the radio adds Generic Access and Generic Attribute in front.
    std::vector<GattService> services;
    int rssi = -60;
    // Largest ATT MTU the peripheral agrees to.
    int maxMtu = 517;
    // False for a device that never completes a connection.
    bool answersConnections = true;
};

}  // namespace Kavu::Sim
