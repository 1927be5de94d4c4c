// kavu_bluetoothd: our bluetoothd on its own, in real time: the demo's simulated watch and decoys on a
// virtual radio, served as org.bluez on a private bus, for any BlueZ client to find, connect, stream from
// and vibrate. Runs until interrupted.
#include <signal.h>

#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include "apps/demo/DemoWorld.h"
#include "apps/options/CommandLine.h"
#include "engine/core/RealClock.h"

namespace {

constexpr const char* kUsage = R"(Usage: kavu_bluetoothd [--help]

Serves the simulated watch ("Kavu Watch") and two decoys as org.bluez on a private D-Bus daemon that it
starts, and prints the bus's address. A BlueZ client reaches it with DBUS_SYSTEM_BUS_ADDRESS set to that
address. Stop it with Ctrl-C.
)";

}  // namespace

int main(int argc, char** argv) {
    try {
        bool help = false;
        CommandLine().Flag("--help", [&] { help = true; }).Flag("-h", [&] { help = true; }).Parse(argc, argv);
        if (help) {
            std::cout << kUsage;
            return 0;
        }
        // Waited for below rather than handled.
        sigset_t stop;
        sigemptyset(&stop);
        sigaddset(&stop, SIGINT);
        sigaddset(&stop, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &stop, nullptr);

        RealClock clock;
        const DemoWorld world(clock, nullptr, PlatformChoice::Parse("linux"), "");
        std::cout << "org.bluez serves the simulated watch on the bus\nDBUS_SYSTEM_BUS_ADDRESS="
                  << std::getenv("DBUS_SYSTEM_BUS_ADDRESS") << "\n"
                  << std::flush;
        int signal = 0;
        sigwait(&stop, &signal);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "kavu_bluetoothd: " << e.what() << "\n";
        return 1;
    }
}
