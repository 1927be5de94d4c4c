#include "sim/platform/linux/BusDaemon.h"

#include <stdexcept>

namespace Kavu::Sim {

// It warns of limits it may not raise without root's capabilities; a failure shows as no address.
BusDaemon::BusDaemon()
    : _daemon({"dbus-daemon", "--session", "--nofork", "--nosyslog", "--print-address=1"},
              Util::ChildProcess::Output::Captured, Util::ChildProcess::Errors::Discarded),
      _address(_daemon.ReadLine(std::chrono::seconds(10))) {
    if (_address.empty())
        throw std::runtime_error("dbus-daemon printed no address: install it (scripts/setup)");
}

}  // namespace Kavu::Sim
