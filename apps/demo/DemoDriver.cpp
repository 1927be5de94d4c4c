/*
 * Plays the gaze and the hand from the engine's current time, then lets the reconnector act, once
 * per Drive. Both motions are computed afresh from the time rather than added up, so long or
 * uneven frames do not make them drift.
 */
#include "apps/demo/DemoDriver.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/xr/HandTracking.h"

DemoDriver::DemoDriver(WatchManager& manager, const Kavu::Examples::HapticsScene& haptics,
                       const Kavu::Examples::WristScene& wrist, Kavu::Sim::SimulatedWatch& watch,
                       std::optional<double> linkLossEverySeconds)
    : _haptics(haptics), _wrist(wrist), _reconnector(manager, watch, linkLossEverySeconds) {}

void DemoDriver::Drive() {
    const float t = Time::time();
    if (_haptics.camera) {
        // Within the panel's 0.6 x 0.4 at one metre: about 16 degrees either side, 11 up and down.
        const float yaw = 14.0f * std::sin(t * 0.6f);
        // At the same rate as the yaw, the gaze would only run back and forth along one slanted
        // line.
        const float pitch = 9.0f * std::sin(t * 0.37f);
        _haptics.camera->GetTransform().SetRotation(Quaternion::Euler(pitch, yaw, 0.0f));
    }
    if (_wrist.hand && t >= kHandArrivesSeconds) {
        const Handedness hand = _wrist.hand->handedness;
        HandTracking::SetTracked(hand, true);
        Pose pose = _wrist.calibrationPose;
        // The hand holds still until the tracker is calibrated; only then does it sway.
        if (_wrist.tracker && _wrist.tracker->IsCalibrated())
            pose.position = pose.position + Vector3(0.05f * std::sin(t), 0.03f * std::sin(t * 1.7f), 0.0f);
        HandTracking::SetPose(hand, pose);
    }
    _reconnector.Drive();
}
