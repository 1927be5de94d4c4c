#pragma once

#include "engine/core/Clock.h"
#include "sim/devices/DecoyConfig.h"
#include "sim/devices/StreamingPeripheral.h"

namespace Kavu::Sim {

// A device that advertises the interaction service and is no watch, for the paths where the SDK must
// decline a candidate or let its connection time out.
class DecoyDevice : public StreamingPeripheral {
public:
    DecoyDevice(Clock& clock, DecoyConfig config);
};

}  // namespace Kavu::Sim
