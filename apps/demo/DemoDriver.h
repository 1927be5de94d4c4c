#pragma once

#include <optional>

#include "apps/demo/WatchReconnector.h"
#include "examples/watchvis/HapticsScene.h"
#include "examples/watchvis/WristScene.h"
#include "sdk/components/WatchManager.h"
#include "sim/devices/SimulatedWatch.h"

// Plays the person in front of the headset: sweeps the gaze over the haptics panel, brings the tracked
// hand to the calibration spot and sways it, and keeps the watch connected (WatchReconnector).
class DemoDriver {
public:
    DemoDriver(WatchManager& manager, const Kavu::Examples::HapticsScene& haptics,
               const Kavu::Examples::WristScene& wrist, Kavu::Sim::SimulatedWatch& watch,
               std::optional<double> linkLossEverySeconds);

    // Before every frame.
    void Drive();

private:
    static constexpr float kHandArrivesSeconds = 4.0f;

    Kavu::Examples::HapticsScene _haptics;
    Kavu::Examples::WristScene _wrist;
    WatchReconnector _reconnector;
};
