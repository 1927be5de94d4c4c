#pragma once

#include <string>

#include "util/ChildProcess.h"

namespace Kavu::Sim {

// A private D-Bus daemon with the session bus's configuration, started for a run and stopped with it, so
// that our bluetoothd and its clients need neither root nor the system bus.
class BusDaemon {
public:
    // Throws std::runtime_error when dbus-daemon cannot be started or prints no address.
    BusDaemon();

    const std::string& Address() const { return _address; }

private:
    Util::ChildProcess _daemon;
    std::string _address;
};

}  // namespace Kavu::Sim
