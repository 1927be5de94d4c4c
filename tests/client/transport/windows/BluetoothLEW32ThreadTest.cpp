/*
 * Runs 200 rounds of connect, scan and disconnect calls on a second thread while the main thread
 * steps the engine, then joins it and plays 30 more virtual seconds. No result is checked: the
 * test passes by getting to its end.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "tests/client/transport/windows/WinGattFixture.h"

namespace {

// Timer threads disconnect, stop scans and ask for connections while the main thread polls.
TEST_F(WinGattFixture, TimerThreadCallsMeetThePollingRoutineSafely) {
    Initialize();
    for (int i = 0; i < 4; ++i) ServeProtocol("D4:6A:91:4C:00:0" + std::to_string(i));
    std::atomic<bool> done{false};
    std::thread timer([&] {
        for (int round = 0; round < 200; ++round) {
            const std::string address = "D4:6A:91:4C:00:0" + std::to_string(round % 4);
            gatt.ConnectToPeripheral(address, nullptr, nullptr, nullptr, nullptr);
            gatt.StopScan();
            gatt.ScanForPeripheralsWithServices(std::vector<std::string>{kService}, nullptr, nullptr, false,
                                                true, 255);
            // Rounds 0, 3, 6 and 9 hit devices 0, 3, 2 and 1, so each device gets disconnected in
            // turn.
            if (round % 3 == 0) gatt.DisconnectPeripheral(address, nullptr);
        }
        done = true;
    });
    while (!done) engine.Step();
    timer.join();
    RunFor(30.0f);
    SUCCEED();
}

}  // namespace
