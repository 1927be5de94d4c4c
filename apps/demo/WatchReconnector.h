#pragma once

#include <optional>

#include "sdk/components/WatchManager.h"
#include "sim/devices/SimulatedWatch.h"

// Plays the person who keeps the watch connected, in either scene: walks out of the watch's range every
// so often if asked to, and connects again a few seconds after the watch dropped, or once an attempt ran
// out without accepting one (the watch was lost before it was judged, say). The launcher's connection
// enforcer would wait for its own period instead.
class WatchReconnector {
public:
    WatchReconnector(WatchManager& manager, Kavu::Sim::SimulatedWatch& watch,
                     std::optional<double> linkLossEverySeconds);

    // Before every frame.
    void Drive();

private:
    static constexpr float kReconnectDelaySeconds = 3.0f;
    // An attempt scans no more after this long, and tells nobody.
    static constexpr float kAttemptSeconds = WatchManager::kConnectTimeoutMs / 1000.0f;

    WatchManager& _manager;
    Kavu::Sim::SimulatedWatch& _watch;
    const std::optional<double> _linkLossEvery;
    double _nextLinkLoss;
    bool _wasConnected = false;
    float _reconnectAt = -1.0f;
    // The watch manager starts the first attempt in its first frame.
    float _lastConnect = 0.0f;
};
