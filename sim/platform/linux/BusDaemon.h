#pragma once

#include <sys/types.h>

#include <string>

namespace Kavu::Sim {

// A private D-Bus daemon with the session bus's configuration, started for a run and stopped with it, so
// that our bluetoothd and its clients need neither root nor the system bus.
class BusDaemon {
public:
    // Throws std::runtime_error when dbus-daemon cannot be started or prints no address.
    BusDaemon();
    // Stops the daemon and waits for it.
    ~BusDaemon();
    BusDaemon(const BusDaemon&) = delete;
    BusDaemon& operator=(const BusDaemon&) = delete;

    const std::string& Address() const { return _address; }

private:
    static std::string ReadAddress(int output);
    void Stop();

    pid_t _pid = -1;
    std::string _address;
};

}  // namespace Kavu::Sim
