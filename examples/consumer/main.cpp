// A scene with a WatchManager on a simulated headset, connected to a simulated watch on a virtual radio:
// every tap on the watch is printed and answered with a vibration. It runs a few virtual seconds, then
// ends by itself; it fails unless each tap came through and each vibration reached the watch.
#include <cstddef>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/VirtualClock.h"
#include "sdk/client/transport/android/AndroidGatt.h"
#include "sdk/components/WatchManager.h"
#include "sim/devices/SimulatedWatch.h"
#include "sim/platform/android/AndroidBlePlugin.h"
#include "sim/platform/android/AndroidPluginRegistration.h"
#include "sim/radio/Radio.h"
#include "sim/scenario/Scenario.h"
#include "sim/scenario/ScenarioSource.h"

namespace {

constexpr std::size_t kTaps = 3;
constexpr float kRunSeconds = 8.0f;

}  // namespace

int main() {
    using namespace Kavu::Sim;
    using Kavu::Interaction::Gesture;

    // The world: the watch taps three times; the Android BLE plugin is registered where the SDK's
    // Android backend looks for it.
    VirtualClock clock;
    const auto radio = Radio::Create(clock);
    const auto watch = std::make_shared<SimulatedWatch>(
        clock, WatchConfig{}, std::make_shared<ScenarioSource>(Scenario::Parse("2 tap\n3 tap\n4 tap\n")));
    radio->Add(watch);
    const AndroidPluginRegistration registration(std::string(AndroidGatt::kPluginClassName),
                                                 AndroidBlePlugin::Create(radio));
    Application::SetPlatform(RuntimePlatform::Android);

    std::size_t taps = 0;
    std::cout << std::fixed << std::setprecision(2);
    {
        Engine engine(clock);
        auto& manager = SceneObject::Create("Watch Manager").AddComponent<WatchManager>();
        manager.watchName = WatchConfig{}.name;
        manager.m_ConnectEvent->Add([] { std::cout << Time::time() << " s: connected\n"; });
        manager.m_GestureEvent->Add([&](Gesture gesture) {
            if (gesture != Gesture::Tap) return;
            std::cout << Time::time() << " s: tap " << ++taps << ", vibrating\n";
            manager.Vibrate(200, 0.8f);
        });
        engine.RunFor(kRunSeconds);
    }
    const std::size_t vibrations = watch->InputsReceived();
    std::cout << taps << " taps, " << vibrations << " vibrations reached the watch\n";
    return taps == kTaps && vibrations == kTaps ? EXIT_SUCCESS : EXIT_FAILURE;
}
