#pragma once

#include <optional>

#include "examples/watchvis/HapticsScene.h"
#include "examples/watchvis/WristScene.h"
#include "sdk/components/WatchManager.h"
#include "sim/devices/SimulatedWatch.h"

// Plays the person in front of the headset: sweeps the gaze over the haptics panel, brings the tracked
// hand to the calibration spot and sways it, walks out of the watch's range every so often if asked to,
// and connects again a few seconds after the watch dropped, or once an attempt ran out without accepting
// one (the watch was lost before it was judged, say).
class DemoDriver {
public:
    DemoDriver(WatchManager& manager, const Kavu::Examples::HapticsScene& haptics,
               const Kavu::Examples::WristScene& wrist, Kavu::Sim::SimulatedWatch& watch,
               std::optional<double> linkLossEverySeconds);

    // Before every frame.
    void Drive(int disconnectsSoFar);

private:
    static constexpr float kReconnectDelaySeconds = 3.0f;
    // An attempt scans no more after this long, and tells nobody.
    static constexpr float kAttemptSeconds = WatchManager::kConnectTimeoutMs / 1000.0f;
    static constexpr float kHandArrivesSeconds = 4.0f;

    WatchManager& _manager;
    Kavu::Examples::HapticsScene _haptics;
    Kavu::Examples::WristScene _wrist;
    Kavu::Sim::SimulatedWatch& _watch;
    const std::optional<double> _linkLossEvery;
    double _nextLinkLoss;
    int _handledDisconnects = 0;
    float _reconnectAt = -1.0f;
    // The watch manager starts the first attempt in its first frame.
    float _lastConnect = 0.0f;
};
