#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "sdk/client/KavuLogger.h"
#include "sdk/client/transport/GattImpl.h"
#include "sdk/client/transport/JavaThreadAttacher.h"
#include "tests/client/transport/android/AndroidGattFixture.h"

using namespace std::chrono_literals;

namespace {

class AndroidGattThreadTest : public AndroidGattFixture {};

// The connection layer attaches its timer threads before calling the backend; once GattImpl has built the
// Android backend, that attach step is the Java bridge's.
TEST_F(AndroidGattThreadTest, TimerThreadsCallThePluginAttached) {
    Gatt& ble = GattImpl::Instance();
    ble.Initialize(true, false, {}, {});
    engine.Step();
    plugin.Clear();

    bool attachedBefore = true;
    clock.Schedule(1ms, [&] {
        attachedBefore = JavaBridge::IsCurrentThreadAttached();
        Kavu::JavaThreadAttacher::AttachCurrentThread();
        ble.StopScan();
        ble.DisconnectPeripheral("AA:BB", [](std::string_view) {});
    });
    clock.Advance(1ms);

    EXPECT_FALSE(attachedBefore);
    const std::vector<PluginCall> calls = plugin.Operations();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, "androidBluetoothStopScan");
    EXPECT_EQ(calls[1].method, "androidBluetoothDisconnectPeripheral");
    for (const PluginCall& call : calls) EXPECT_TRUE(call.attached) << call.method;
}

// The plugin handle, the logger's output and the receiver's fields are shared with timer threads.
TEST_F(AndroidGattThreadTest, TimerThreadCallsWhileTheMainThreadInitializes) {
    Kavu::KavuLogger::SetGlobalLevel(Kavu::LogLevel::Debug);
    std::atomic<bool> stop{false};
    std::thread timer([&] {
        JavaBridge::AttachCurrentThread();
        while (!stop.load()) {
            gatt.DisconnectPeripheral("AA:BB", [](std::string_view) {});
            gatt.ConnectToPeripheral("CC:DD", {}, {}, {}, {});
        }
    });
    for (int i = 0; i < 20; ++i) gatt.Initialize(true, false, {}, {});
    engine.Step();
    stop.store(true);
    timer.join();

    EXPECT_EQ(AndroidGatt::Android(), pluginClass->instance);
    for (const PluginCall& call : plugin.Calls()) EXPECT_TRUE(call.attached) << call.method;
}

}  // namespace
