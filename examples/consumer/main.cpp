// An application of its own on the SDK: a scene with a WatchManager on a simulated headset, connected to
// a simulated watch that taps three times; each tap is printed and answered with a vibration. It runs 8
// virtual seconds and fails unless every tap came through and every vibration reached the watch.
// Usage: tap_to_vibrate [android|windows-editor|macos-editor|uwp]   (the platform played; default android)
#include <iomanip>
#include <iostream>
#include <memory>

#include "apps/platform/PlatformChoice.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/VirtualClock.h"
#include "sdk/components/WatchManager.h"
#include "sim/devices/SimulatedWatch.h"
#include "sim/radio/Radio.h"
#include "sim/scenario/Scenario.h"
#include "sim/scenario/ScenarioSource.h"

int main(int argc, char** argv) try {
    using namespace Kavu::Sim;
    VirtualClock clock;
    const auto radio = Radio::Create(clock);
    const auto watch = std::make_shared<SimulatedWatch>(
        clock, WatchConfig{}, std::make_shared<ScenarioSource>(Scenario::Parse("2 tap\n3 tap\n4 tap\n")));
    radio->Add(watch);
    const auto stack = PlatformChoice::Parse(argc > 1 ? argv[1] : "android").Install(radio);

    int taps = 0;
    std::cout << std::fixed << std::setprecision(2);
    {
        Engine engine(clock);
        auto& manager = SceneObject::Create("Watch Manager").AddComponent<WatchManager>();
        manager.watchName = "Kavu Watch";
        manager.m_ConnectEvent->Add([] { std::cout << Time::time() << " s: connected\n"; });
        manager.m_GestureEvent->Add([&](Kavu::Interaction::Gesture gesture) {
            if (gesture != Kavu::Interaction::Gesture::Tap) return;
            std::cout << Time::time() << " s: tap " << ++taps << ", vibrating\n";
            manager.Vibrate(200, 0.8f);
        });
        engine.RunFor(8.0f);
    }
    std::cout << taps << " taps, " << watch->InputsReceived() << " vibrations reached the watch\n";
    return taps == 3 && watch->InputsReceived() == 3 ? 0 : 1;
} catch (const std::exception& e) {
    std::cerr << "tap_to_vibrate: " << e.what() << "\n";
    return 2;
}
