#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ReceiverLog.h"
#include "engine/android/JavaBridge.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/VirtualClock.h"
#include "sdk/client/protocol/GattServices.h"
#include "sim/platform/android/AndroidBlePlugin.h"
#include "sim/platform/android/AndroidPluginRegistration.h"
#include "sim/radio/Radio.h"
#include "util/Base64.h"
#include "watch_output.pb.h"

// An engine on virtual time with the plugin registered on the Java bridge, reached as the Android
// backend reaches it, and a receiver that keeps the plugin's messages.
class PluginFixture : public ::testing::Test {
protected:
    static constexpr std::string_view kClassName = "com.kavu.ble.KavuBlePlugin";
    static constexpr int kMtu = 512;

    VirtualClock clock;
    Engine engine{clock};
    std::shared_ptr<Kavu::Sim::Radio> radio = Kavu::Sim::Radio::Create(clock);
    std::shared_ptr<Kavu::Sim::AndroidBlePlugin> plugin = Kavu::Sim::AndroidBlePlugin::Create(radio);
    Kavu::Sim::AndroidPluginRegistration registration{std::string(kClassName), plugin};
    ReceiverLog& receiver = engine.CreateObject("BluetoothLEReceiver").AddComponent<ReceiverLog>();
    std::shared_ptr<JavaObject> java = Instance();

    static std::shared_ptr<JavaObject> Instance() {
        auto javaClass = JavaBridge::FindClass(kClassName);
        if (!javaClass) return nullptr;
        return std::get<std::shared_ptr<JavaObject>>(javaClass->CallStatic("getInstance", {}));
    }

    void Call(std::string_view method, std::vector<JavaValue> arguments = {}) {
        java->Call(method, arguments);
    }

    // Runs frames for the given time and returns the texts delivered meanwhile.
    std::vector<std::string> Run(float seconds) {
        const std::size_t before = receiver.deliveries.size();
        engine.RunFor(seconds);
        const auto texts = receiver.Texts();
        return {texts.begin() + static_cast<std::ptrdiff_t>(before), texts.end()};
    }

    void Initialize() {
        Call("androidBluetoothInitialize", {true, false});
        Run(0.1f);
    }

    // Connects, raises the MTU and subscribes to the output characteristic, as the SDK does; returns the
    // messages up to the subscription's confirmation and the first notifications.
    std::vector<std::string> ConnectAndSubscribe(const std::string& address) {
        Call("androidBluetoothConnectToPeripheral", {address});
        std::vector<std::string> texts = Run(0.3f);
        Call("androidBluetoothRequestMtu", {address, kMtu});
        for (auto& text : Run(0.1f)) texts.push_back(text);
        Call("androidSubscribeCharacteristic",
             {address, Kavu::GattServices::ProtobufServiceUUID, Kavu::GattServices::ProtobufOutputUUID});
        for (auto& text : Run(0.1f)) texts.push_back(text);
        return texts;
    }

    static std::vector<std::string> Split(const std::string& text) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (std::size_t bar; (bar = text.find('~', start)) != std::string::npos; start = bar + 1)
            fields.push_back(text.substr(start, bar - start));
        fields.push_back(text.substr(start));
        return fields;
    }

    // The notification payloads among texts, in order.
    static std::vector<std::vector<std::uint8_t>> Payloads(const std::vector<std::string>& texts) {
        std::vector<std::vector<std::uint8_t>> payloads;
        for (const std::string& text : texts) {
            if (!text.starts_with("DidUpdateValueForCharacteristic~")) continue;
            payloads.push_back(Kavu::Util::Base64::Decode(Split(text).at(3)).value());
        }
        return payloads;
    }

    // The Updates carried by the notifications among texts.
    static std::vector<Kavu::Proto::Update> Updates(const std::vector<std::string>& texts) {
        std::vector<Kavu::Proto::Update> updates;
        for (const auto& payload : Payloads(texts)) {
            Kavu::Proto::Update update;
            EXPECT_TRUE(update.ParseFromArray(payload.data(), static_cast<int>(payload.size())));
            updates.push_back(update);
        }
        return updates;
    }

    // Field 0 of each text.
    static std::vector<std::string> Kinds(const std::vector<std::string>& texts) {
        std::vector<std::string> kinds;
        for (const std::string& text : texts) kinds.push_back(Split(text).front());
        return kinds;
    }
};
