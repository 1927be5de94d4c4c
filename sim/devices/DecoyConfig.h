#pragma once

#include <string>

#include "sim/devices/DecoyBehaviour.h"

namespace Kavu::Sim {

struct DecoyConfig {
    std::string name = "Kavu Decoy";
    std::string address = "D4:6A:91:4C:0D:01";
    DecoyBehaviour behaviour = DecoyBehaviour::NoProtocol;
    int rssi = -67;
    bool nameOnlyInAdvertisement = false;
    // Notifications per second once subscribed, for the behaviours that notify.
    double notificationRate = 10.0;
};

}  // namespace Kavu::Sim
