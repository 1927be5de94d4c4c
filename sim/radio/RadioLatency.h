#pragma once

#include "engine/core/Clock.h"

namespace Kavu::Sim {

// How long each step on the virtual radio takes, in microseconds. The defaults are those of a phone-class
// central talking to a watch on a short connection interval.
struct RadioLatency {
    // The platform stack starting up or shutting down.
    Clock::Micros stackStartup = 15'000;
    // From the start of a scan to the first advertisement, then between a device's advertisements.
    Clock::Micros firstAdvertisement = 30'000;
    Clock::Micros advertisingInterval = 100'000;
    // Connection request to link up.
    Clock::Micros connect = 60'000;
    // A connection attempt to a device that never answers gives up after this (Android's status 133).
    Clock::Micros connectGiveUp = 30'000'000;
    Clock::Micros serviceDiscovery = 120'000;
    Clock::Micros mtuExchange = 30'000;
    // Writing the client characteristic configuration descriptor.
    Clock::Micros subscribe = 30'000;
    // One write or read, request to completion.
    Clock::Micros write = 10'000;
    Clock::Micros read = 15'000;
    // A notification, peripheral to central.
    Clock::Micros notification = 10'000;
    Clock::Micros disconnect = 25'000;
    // A link gone silent is reported lost after this (the supervision time-out).
    Clock::Micros supervisionTimeout = 5'000'000;
};

}  // namespace Kavu::Sim
