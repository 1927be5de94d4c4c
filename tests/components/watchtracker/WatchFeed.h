#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "sdk/client/protocol/GattServices.h"
#include "sdk/client/protocol/MessageCodec.h"
#include "sdk/client/protocol/Proto.h"
#include "sdk/components/WatchManager.h"
#include "tests/client/connection/ScriptedGatt.h"
#include "util/Base64.h"

// A watch manager whose watch is a scripted peripheral "AA": the platform answers the scan, the
// connection and the subscription at once, so the manager connects within its first frames; the test
// then streams Update messages in the engine's axes and reads back the haptic commands written to it.
// Timers run on worker threads, so tests that use it are THREADED.
class WatchFeed {
public:
    struct Vibration {
        int length;
        float intensity;
    };

    ScriptedGatt& gatt = ScriptedGatt::Install();
    WatchManager& manager = SceneObject::Create("WatchManager").AddComponent<WatchManager>();

    // Installs the scripted backend, so create it before anything else touches the BLE backend.
    explicit WatchFeed(Engine& engine) : _engine(engine) {
        using Kavu::GattServices;
        gatt.Answer("Initialize", [](const auto&) { return std::vector<std::string>{"Initialized"}; });
        gatt.Answer("ScanForPeripheralsWithServices", [](const auto&) {
            return std::vector<std::string>{"DiscoveredPeripheral~AA~KavuWatch"};
        });
        gatt.Answer("ConnectToPeripheral", [](const auto&) {
            const std::string service = "~AA~" + GattServices::ProtobufServiceUUID;
            return std::vector<std::string>{
                "ConnectedPeripheral~AA", "DiscoveredService" + service,
                "DiscoveredCharacteristic" + service + "~" + GattServices::ProtobufOutputUUID,
                "DiscoveredCharacteristic" + service + "~" + GattServices::ProtobufInputUUID,
                "MtuChanged~AA~512"};
        });
        gatt.Answer("SubscribeCharacteristicWithDeviceAddress", [](const auto&) {
            return std::vector<std::string>{"DidUpdateNotificationStateForCharacteristic~AA~" +
                                            GattServices::ProtobufOutputUUID};
        });
        manager.watchName = "Kavu";
    }

    // Steps until the watch is accepted. The notifications it takes carry no sensor frame (and, not to be
    // empty, a time stamp).
    void Connect() {
        Kavu::Proto::Update hello;
        hello.set_deltatime(1);
        ASSERT_TRUE(_engine.RunUntil(
            [&] {
                if (!manager.IsConnected()) Send(hello);
                return manager.IsConnected();
            },
            10.0f));
    }

    // The platform reports the link lost; the manager's sensor values fall back to zero.
    static void LoseLink() { ScriptedGatt::Send("DisconnectedPeripheral~AA"); }

    // One sensor frame, given in the engine's axes (the watch sends its own).
    static void Sensors(Vector3 acceleration, Vector3 angularVelocity, Quaternion orientation) {
        Kavu::Proto::Update update;
        Kavu::Proto::SensorFrame& frame = *update.add_sensorframes();
        SetVector(*frame.mutable_acc(), acceleration);
        SetVector(*frame.mutable_grav(), Vector3::zero());
        SetGyroscope(*frame.mutable_gyro(), angularVelocity);
        // Engine (x, y, z, w) is the watch's (-y, -z, x, w).
        Kavu::Proto::Quat& quat = *frame.mutable_quat();
        quat.set_x(orientation.z);
        quat.set_y(-orientation.x);
        quat.set_z(-orientation.y);
        quat.set_w(orientation.w);
        Send(update);
    }
    static void Orientation(Quaternion orientation) {
        Sensors(Vector3::zero(), Vector3::zero(), orientation);
    }

    // A touch event of the protocol's type (1 begins, 2 ends, 3 moves) at coords.
    static void Touch(int type, Vector2 coords) {
        Kavu::Proto::Update update;
        Kavu::Proto::TouchEvent& touch = *update.add_touchevents();
        touch.set_eventtype(static_cast<Kavu::Proto::TouchEvent_TouchEventType>(type));
        Kavu::Proto::Vec2& point = *touch.add_coords();
        point.set_x(coords.x);
        point.set_y(coords.y);
        Send(update);
    }

    static void Taps(int count) {
        Kavu::Proto::Update update;
        for (int i = 0; i < count; ++i) update.add_gestures()->set_type(Kavu::Proto::Gesture::TAP);
        Send(update);
    }

    // Rotary steps: the watch's positive step turns the dial back by one.
    static void Rotary(std::vector<int> steps) {
        Kavu::Proto::Update update;
        for (const int step : steps) update.add_rotaryevents()->set_step(step);
        Send(update);
    }

    // The haptic commands written to the watch since the last call.
    std::vector<Vibration> TakeVibrations() {
        std::vector<Vibration> vibrations;
        for (const std::string& call : gatt.TakeCalls()) {
            const std::string prefix = "WriteCharacteristic AA " + Kavu::GattServices::ProtobufServiceUUID +
                                       " " + Kavu::GattServices::ProtobufInputUUID + " ";
            if (!call.starts_with(prefix)) continue;
            const std::string hex = call.substr(prefix.size(), call.find(' ', prefix.size()) - prefix.size());
            std::vector<std::uint8_t> bytes;
            for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
                bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
            const auto update = Kavu::Proto::Parse<Kavu::Proto::InputUpdate>(bytes);
            vibrations.push_back({update.hapticevent().length(), update.hapticevent().intensity()});
        }
        return vibrations;
    }

    static void Send(const Kavu::Proto::Update& update) {
        ScriptedGatt::Send("DidUpdateValueForCharacteristic~AA~" + Kavu::GattServices::ProtobufOutputUUID +
                           "~" + Kavu::Util::Base64::Encode(Kavu::Proto::Serialize(update)));
    }

private:
    // Engine (x, y, z) is the watch's (y, z, -x) for acceleration and gravity...
    static void SetVector(Kavu::Proto::Vec3& vec, Vector3 v) {
        vec.set_x(-v.z);
        vec.set_y(v.x);
        vec.set_z(v.y);
    }
    // ...and (-y, -z, x) for the angular velocity.
    static void SetGyroscope(Kavu::Proto::Vec3& vec, Vector3 g) {
        vec.set_x(g.z);
        vec.set_y(-g.x);
        vec.set_z(-g.y);
    }

    Engine& _engine;
};
