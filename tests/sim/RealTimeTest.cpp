/*
 * Takes one watch through a whole session, from initialization to disconnection, on wall-clock
 * time. Timing varies between runs, so each step runs frames until its message arrives, with 5 s
 * as the limit, and no counts or exact times are checked. The earlier waits are fatal, because the
 * next call depends on what they waited for.
 */
#include <gtest/gtest.h>

#include "ReceiverLog.h"
#include "engine/android/JavaBridge.h"
#include "engine/core/Engine.h"
#include "engine/core/RealClock.h"
#include "engine/core/SceneObject.h"
#include "sdk/client/protocol/GattServices.h"
#include "sim/devices/SimulatedWatch.h"
#include "sim/platform/android/AndroidBlePlugin.h"
#include "sim/platform/android/AndroidPluginRegistration.h"

using namespace Kavu::Sim;
using Kavu::GattServices;

// The same world on wall-clock time, where radio steps and frames truly run side by side.
TEST(RealTimeTest, AWatchStreamsOnTheRealClock) {
    RealClock clock;
    Engine engine(clock);
    auto radio = Radio::Create(clock);
    radio->Add(std::make_shared<SimulatedWatch>(clock));
    auto plugin = AndroidBlePlugin::Create(radio);
    // Must come before FindClass, which looks the plugin up under this name.
    AndroidPluginRegistration registration("com.kavu.ble.KavuBlePlugin", plugin);
    ReceiverLog& receiver = engine.CreateObject("BluetoothLEReceiver").AddComponent<ReceiverLog>();
    auto java = std::get<std::shared_ptr<JavaObject>>(
        JavaBridge::FindClass("com.kavu.ble.KavuBlePlugin")->CallStatic("getInstance", {}));
    auto call = [&](std::string_view method, std::vector<JavaValue> arguments) {
        java->Call(method, arguments);
    };
    // Searches all deliveries since the start, so a wait is meaningful just for a message that has
    // not come before.
    auto received = [&](std::string_view prefix) {
        for (const auto& delivery : receiver.deliveries)
            if (delivery.text.starts_with(prefix)) return true;
        return false;
    };

    // The watch was built without a config, so the default one supplies its address.
    const std::string address = WatchConfig{}.address;
    call("androidBluetoothInitialize", {true, false});
    ASSERT_TRUE(engine.RunUntil([&] { return received("Initialized"); }, 5.0f));
    call("androidBluetoothConnectToPeripheral", {address});
    // Waits for a characteristic and not merely the connection, since the subscription names one.
    ASSERT_TRUE(engine.RunUntil([&] { return received("DiscoveredCharacteristic~" + address); }, 5.0f));
    call("androidSubscribeCharacteristic",
         {address, GattServices::ProtobufServiceUUID, GattServices::ProtobufOutputUUID});
    ASSERT_TRUE(
        engine.RunUntil([&] { return received("DidUpdateValueForCharacteristic~" + address); }, 5.0f));
    call("androidBluetoothDisconnectPeripheral", {address});
    EXPECT_TRUE(engine.RunUntil([&] { return received("DisconnectedPeripheral~" + address); }, 5.0f));
}
