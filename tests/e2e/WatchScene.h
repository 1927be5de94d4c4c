#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/VirtualClock.h"
#include "sdk/components/WatchManager.h"
#include "sim/devices/DecoyDevice.h"
#include "sim/devices/SimulatedWatch.h"
#include "sim/radio/Radio.h"

// A scene with a watch manager, and a radio with one simulated watch and whatever other devices a test adds,
// behind the stand-in for a platform's BLE stack. The world outlives the engine: destroying the manager
// disconnects through it.
class WatchScene {
public:
    // Plays the platform's setting and puts its stand-in on the radio; what it returns keeps the stand-in
    // there.
    using Install = std::function<std::shared_ptr<void>(const std::shared_ptr<Kavu::Sim::Radio>&)>;

    static constexpr float kFindWithin = 120.0f;  // seconds of virtual time: scans back off, decoys time out

    // The headset: the Android backend and the plugin found on the Java bridge.
    static std::shared_ptr<void> InstallAndroid(const std::shared_ptr<Kavu::Sim::Radio>& radio);

    explicit WatchScene(const Install& install = InstallAndroid);

    std::shared_ptr<Kavu::Sim::SimulatedWatch> AddWatch(Kavu::Sim::WatchConfig config,
                                                        const std::string& scenario = "");
    void AddDecoy(Kavu::Sim::DecoyConfig config);
    // Adds the watch, which plays scenario, and starts the engine with the manager.
    void Start(const std::string& scenario = "");

    bool RunUntilConnected();
    bool RunUntilDisconnected();

    VirtualClock clock;
    std::shared_ptr<Kavu::Sim::Radio> radio = Kavu::Sim::Radio::Create(clock);
    std::shared_ptr<void> stack;
    std::shared_ptr<Kavu::Sim::SimulatedWatch> watch;
    std::optional<Engine> engine;
    WatchManager* manager = nullptr;
};
