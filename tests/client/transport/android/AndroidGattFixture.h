#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/android/JavaBridge.h"
#include "engine/core/Engine.h"
#include "engine/core/VirtualClock.h"
#include "sdk/client/transport/BluetoothDeviceScript.h"
#include "sdk/client/transport/android/AndroidGatt.h"
#include "tests/client/transport/android/RecordingPluginClass.h"

// An engine on virtual time and the recording plugin registered under the backend's class name.
class AndroidGattFixture : public ::testing::Test {
protected:
    void SetUp() override {
        JavaBridge::RegisterClass(std::string(AndroidGatt::kPluginClassName), pluginClass);
    }

    static BluetoothDeviceScript* Receiver() {
        std::lock_guard lock(Gatt::ReceiverMutex());
        return Gatt::bluetoothDeviceScript();
    }

    // Initialises as the connector does, lets the receiver reach its first frame and forgets the calls.
    BluetoothDeviceScript& Initialized() {
        gatt.Initialize(
            true, false, [] {}, [](std::string_view) {});
        engine.Step();
        plugin.Clear();
        return *Receiver();
    }

    void Deliver(std::string_view message) {
        engine.SendMessage("BluetoothLEReceiver", "OnBluetoothMessage", message);
    }

    VirtualClock clock;
    Engine engine{clock};
    std::shared_ptr<RecordingPluginClass> pluginClass = std::make_shared<RecordingPluginClass>();
    RecordingPlugin& plugin = *pluginClass->instance;
    AndroidGatt gatt;
};
