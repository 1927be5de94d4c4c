#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/android/JavaBridge.h"
#include "engine/android/JavaObject.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/VirtualClock.h"
#include "sim/radio/Radio.h"
#include "tests/sim/ReceiverLog.h"

// An engine on virtual time, a radio and a receiver that keeps the plugin's messages, with the plugin
// reached through the Java bridge as the Android backend reaches it. How the plugin is served is the
// fixture's that derives from this: once it is, its constructor sets java.
class JavaPluginFixture : public ::testing::Test {
protected:
    static constexpr std::string_view kClassName = "com.kavu.ble.KavuBlePlugin";

    VirtualClock clock;
    Engine engine{clock};
    std::shared_ptr<Kavu::Sim::Radio> radio = Kavu::Sim::Radio::Create(clock);
    ReceiverLog& receiver = engine.CreateObject("BluetoothLEReceiver").AddComponent<ReceiverLog>();
    std::shared_ptr<JavaObject> java;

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

    static std::vector<std::string> Split(const std::string& text) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (std::size_t bar; (bar = text.find('~', start)) != std::string::npos; start = bar + 1)
            fields.push_back(text.substr(start, bar - start));
        fields.push_back(text.substr(start));
        return fields;
    }
};
