#include "apps/demo/DemoDriver.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/xr/HandTracking.h"

DemoDriver::DemoDriver(WatchManager& manager, const Kavu::Examples::HapticsScene& haptics,
                       const Kavu::Examples::WristScene& wrist, Kavu::Sim::SimulatedWatch& watch,
                       std::optional<double> linkLossEverySeconds)
    : _manager(manager),
      _haptics(haptics),
      _wrist(wrist),
      _watch(watch),
      _linkLossEvery(linkLossEverySeconds),
      _nextLinkLoss(linkLossEverySeconds.value_or(0.0)) {}

void DemoDriver::Drive(int disconnectsSoFar) {
    const float t = Time::time();
    if (_haptics.camera) {
        // Within the panel's 0.6 x 0.4 at one metre: about 16 degrees either side, 11 up and down.
        const float yaw = 14.0f * std::sin(t * 0.6f);
        const float pitch = 9.0f * std::sin(t * 0.37f);
        _haptics.camera->GetTransform().SetRotation(Quaternion::Euler(pitch, yaw, 0.0f));
    }
    if (_wrist.hand && t >= kHandArrivesSeconds) {
        const Handedness hand = _wrist.hand->handedness;
        HandTracking::SetTracked(hand, true);
        Pose pose = _wrist.calibrationPose;
        if (_wrist.tracker && _wrist.tracker->IsCalibrated())
            pose.position = pose.position + Vector3(0.05f * std::sin(t), 0.03f * std::sin(t * 1.7f), 0.0f);
        HandTracking::SetPose(hand, pose);
    }
    if (_linkLossEvery && t >= _nextLinkLoss) {
        _nextLinkLoss += *_linkLossEvery;
        _watch.LoseLink();
    }
    if (disconnectsSoFar > _handledDisconnects) {
        _handledDisconnects = disconnectsSoFar;
        _reconnectAt = t + kReconnectDelaySeconds;
    } else if (_reconnectAt < 0.0f && !_manager.IsConnected() && t - _lastConnect >= kAttemptSeconds) {
        _reconnectAt = t;
    }
    if (_reconnectAt >= 0.0f && t >= _reconnectAt) {
        _reconnectAt = -1.0f;
        _lastConnect = t;
        _manager.Connect();
    }
}
