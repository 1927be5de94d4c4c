#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/VirtualClock.h"
#include "sdk/client/transport/linux/LinuxGatt.h"
#include "tests/client/logging/LoggedLines.h"
#include "tests/support/BluezMock.h"
#include "tests/support/PrivateBus.h"
#include "util/Base64.h"

// Every message the receiver's object is sent, as sent.
class MessageSpy : public Component {
public:
    std::vector<std::string>* messages = nullptr;

protected:
    bool OnMessage(std::string_view method, std::optional<std::string_view> argument) override {
        if (method == "OnBluetoothMessage" && argument && messages) messages->emplace_back(*argument);
        return false;
    }
};

// The BlueZ mock on a private bus with one adapter, and an engine whose Linux backend talks to it. The
// messages the backend sends the receiver are collected as they arrive on the main thread.
class BluezFixture : public ::testing::Test {
protected:
    static constexpr const char* kWatch = "C8:4B:0A:11:22:33";
    static constexpr const char* kService = "f9d60370-5325-4c64-b874-a68c7c555bad";
    static constexpr const char* kOutput = "f9d60371-5325-4c64-b874-a68c7c555bad";
    static constexpr const char* kInput = "f9d60372-5325-4c64-b874-a68c7c555bad";

    PrivateBus bus;
    BluezMock mock{bus};
    LoggedLines log;
    std::vector<std::string> messages;
    VirtualClock clock;
    std::optional<Engine> engine{std::in_place, clock};
    LinuxGatt gatt{bus.Address()};

    ~BluezFixture() override {
        engine.reset();
        // What the backend logged tells why a test failed.
        if (HasFailure())
            for (const std::string& line : log.Take()) std::fprintf(stderr, "%s\n", line.c_str());
    }

    // Steps the engine until condition holds or ten seconds of wall time passed (sanitizers, busy machine).
    bool RunUntil(const std::function<bool()>& condition) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) return false;
            engine->Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool Received(const std::string& message) {
        return RunUntil(
            [&] { return std::find(messages.begin(), messages.end(), message) != messages.end(); });
    }
    bool ReceivedStartingWith(const std::string& prefix) {
        return RunUntil([&] {
            return std::any_of(messages.begin(), messages.end(),
                               [&](const std::string& message) { return message.starts_with(prefix); });
        });
    }
    // Lets what is in flight arrive, then the messages since the last call.
    std::vector<std::string> Settle() {
        gatt.Synchronize();
        engine->Step();
        return std::exchange(messages, {});
    }
    std::size_t Count(const std::string& message) const {
        return static_cast<std::size_t>(std::count(messages.begin(), messages.end(), message));
    }

    // Initialize as the connector calls it, with the spy on the receiver's object.
    void Initialize() {
        gatt.Initialize(
            true, false, [] {}, [](std::string_view) {});
        SceneObject::Find("BluetoothLEReceiver")->AddComponent<MessageSpy>().messages = &messages;
    }
    void InitializeReady() {
        mock.AddAdapter();
        Initialize();
        ASSERT_TRUE(Received("Initialized"));
        messages.clear();
    }

    // The watch's GATT objects, its output notifying (acquirable or not) and its input writable.
    struct Watch {
        std::string device;
        std::string output;
        std::string input;
    };
    Watch AddWatch(bool acquirable, const std::string& address = kWatch) {
        Watch watch;
        watch.device = mock.AddDevice(address, "Kavu Watch", {kService});
        const std::string service = mock.AddService(watch.device, kService);
        watch.output = mock.AddCharacteristic(service, kOutput, {"notify"}, acquirable);
        watch.input = mock.AddCharacteristic(service, kInput, {"write-without-response", "write"}, false);
        // The backend has heard of it all.
        gatt.Synchronize();
        return watch;
    }
    void Connect(const std::string& address = kWatch) {
        gatt.ConnectToPeripheral(address, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(ReceivedStartingWith("DiscoveredCharacteristic~" + address));
        Settle();
    }
    void Subscribe(const std::string& address = kWatch) {
        gatt.SubscribeCharacteristicWithDeviceAddress(address, kService, kOutput, nullptr, nullptr);
        ASSERT_TRUE(Received(NotificationState(address)));
        Settle();
    }
    // The backend ready, the watch added and connected.
    Watch ConnectedWatch(bool acquirable) {
        InitializeReady();
        const Watch watch = AddWatch(acquirable);
        Connect();
        return watch;
    }

    // The messages the receiver is sent about the watch.
    static std::string NotificationState(const std::string& address = kWatch) {
        return "DidUpdateNotificationStateForCharacteristic~" + address + "~" + kOutput;
    }
    static std::string Disconnected(const std::string& address = kWatch) {
        return "DisconnectedPeripheral~" + address;
    }
    static std::string Value(const std::vector<std::uint8_t>& bytes) {
        return "DidUpdateValueForCharacteristic~" + std::string(kWatch) + "~" + kOutput + "~" +
               Kavu::Util::Base64::Encode(bytes);
    }
    // The watch found by a scan, its advertisement holding its complete name.
    static std::string Discovery(int rssi) {
        const std::string name = "Kavu Watch";
        std::vector<std::uint8_t> advertisement{static_cast<std::uint8_t>(name.size() + 1), 0x09};
        advertisement.insert(advertisement.end(), name.begin(), name.end());
        return "DiscoveredPeripheral~" + std::string(kWatch) + "~" + name + "~" + std::to_string(rssi) + "~" +
               Kavu::Util::Base64::Encode(advertisement);
    }
};
