#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/LogCapture.h"
#include "sdk/client/transport/NativeFunction.h"

namespace {

const Kavu::Util::NativeLibrary& Library() {
    static const Kavu::Util::NativeLibrary& library = LoadNativeLibrary("BluetoothLEOSX");
    return library;
}

NativeFunction<void()> g_stopScan(&Library, "BluetoothLEOSX", "OSXBluetoothLEStopScan");
NativeFunction<void()> g_missing(&Library, "BluetoothLEOSX", "OSXBluetoothLENoSuchFunction");

// The first calls come from several threads at once: each function is looked up once, without a race.
TEST(NativeFunctionThreadTest, FirstCallsFromManyThreadsResolveOnce) {
    const LogCapture log;
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([] {
            for (int n = 0; n < 100; ++n) {
                g_stopScan();
                g_missing();
            }
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
