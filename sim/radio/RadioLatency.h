#pragma once

#include "engine/core/Clock.h"

namespace Kavu::Sim {

// How long each step on the virtual radio takes. The defaults are those of a phone-class
// central talking to a watch on a short connection interval.
struct RadioLatency {
    // The platform stack starting up or shutting down.
    std::chrono::microseconds stackStartup = std::chrono::milliseconds{15};
    // From the start of a scan to the first advertisement, then between a device's advertisements.
    std::chrono::microseconds firstAdvertisement = std::chrono::milliseconds{30};
    std::chrono::microseconds advertisingInterval = std::chrono::milliseconds{100};
    // Connection request to link up.
    std::chrono::microseconds connect = std::chrono::milliseconds{60};
    // A connection attempt to a device that never answers gives up after this (Android's status 133).
    std::chrono::microseconds connectGiveUp = std::chrono::seconds{30};
    std::chrono::microseconds serviceDiscovery = std::chrono::milliseconds{120};
    std::chrono::microseconds mtuExchange = std::chrono::milliseconds{30};
    // Writing the client characteristic configuration descriptor.
    std::chrono::microseconds subscribe = std::chrono::milliseconds{30};
    // One write or read, request to completion.
    std::chrono::microseconds write = std::chrono::milliseconds{10};
    std::chrono::microseconds read = std::chrono::milliseconds{15};
    // A notification, peripheral to central.
    std::chrono::microseconds notification = std::chrono::milliseconds{10};
    std::chrono::microseconds disconnect = std::chrono::milliseconds{25};
    // A link gone silent is reported lost after this (the supervision time-out).
    std::chrono::microseconds supervisionTimeout = std::chrono::seconds{5};
};

}  // namespace Kavu::Sim
