/*
 * Watches the link once a frame and keeps at most one pending reconnect time, on which Drive calls
 * Connect; a negative _reconnectAt means none is pending.
 */
#include "apps/demo/WatchReconnector.h"

#include "engine/core/Time.h"

WatchReconnector::WatchReconnector(WatchManager& manager, Kavu::Sim::SimulatedWatch& watch,
                                   std::optional<double> linkLossEverySeconds)
    : _manager(manager),
      _watch(watch),
      _linkLossEvery(linkLossEverySeconds),
      _nextLinkLoss(linkLossEverySeconds.value_or(0.0)) {}

void WatchReconnector::Drive() {
    const float t = Time::time();
    if (_linkLossEvery && t >= _nextLinkLoss) {
        // Counting from the due time instead of t keeps the period from drifting by a frame each
        // time.
        _nextLinkLoss += *_linkLossEvery;
        _watch.LoseLink();
    }
    const bool connected = _manager.IsConnected();
    // A drop seen at t = 10 connects at 13. Otherwise, an attempt that has run kAttemptSeconds
    // without a connection is repeated in this same call.
    if (_wasConnected && !connected)
        _reconnectAt = t + kReconnectDelaySeconds;
    else if (_reconnectAt < 0.0f && !connected && t - _lastConnect >= kAttemptSeconds)
        _reconnectAt = t;
    _wasConnected = connected;
    if (_reconnectAt >= 0.0f && t >= _reconnectAt) {
        _reconnectAt = -1.0f;
        _lastConnect = t;
        _manager.Connect();
    }
}
