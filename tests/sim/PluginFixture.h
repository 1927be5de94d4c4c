#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/client/protocol/GattServices.h"
#include "sim/platform/android/AndroidBlePlugin.h"
#include "sim/platform/android/AndroidPluginRegistration.h"
#include "tests/sim/JavaPluginFixture.h"
#include "util/Base64.h"
#include "watch_output.pb.h"

// The plugin registered on the Java bridge in process.
class PluginFixture : public JavaPluginFixture {
protected:
    static constexpr int kMtu = 512;

    PluginFixture() { java = Instance(); }

    std::shared_ptr<Kavu::Sim::AndroidBlePlugin> plugin = Kavu::Sim::AndroidBlePlugin::Create(radio);
    Kavu::Sim::AndroidPluginRegistration registration{std::string(kClassName), plugin};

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
