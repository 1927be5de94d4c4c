#include "sdk/components/WatchTracker.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/EngineLog.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace {

// Bound on the swing's y component: about ±11.5° of sideways turn relative to the hand.
constexpr float kMaxSwingY = 0.1f;

// Unit length, or the identity when too short to have a direction.
Quaternion Normalize(Quaternion q) {
    const float length = std::sqrt(Quaternion::Dot(q, q));
    if (length < Mathf::Epsilon) return Quaternion::identity();
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

// The all-zero quaternion is what the manager reports before the watch's first sensor frame.
bool HasOrientation(Quaternion q) {
    return q.x != 0.0f || q.y != 0.0f || q.z != 0.0f || q.w != 0.0f;
}

// The engine's text forms.
std::string ToString(const Transform& transform) {
    return transform.Object().Name() + " (Transform)";
}

std::string ToString(Quaternion q) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.5f, %.5f, %.5f, %.5f)", q.x, q.y, q.z, q.w);
    return text;
}

}  // namespace

Quaternion WatchTracker::DecomposeSwing(Quaternion q, Vector3 twistAxis) {
    const float n = twistAxis.SqrMagnitude();
    const Vector3 p = n < Mathf::Epsilon ? Vector3::zero()
                                         : twistAxis * (Vector3::Dot(Vector3(q.x, q.y, q.z), twistAxis) / n);
    const Quaternion twist = Normalize(Quaternion(p.x, p.y, p.z, q.w));
    return q * Quaternion::Inverse(twist);
}

void WatchTracker::Start() {
    if (hand) EngineLog::Info("watchTracker start: " + ToString(hand->GetTransform()));
    if (!hand) {
        EngineLog::Error("No hand object");
        _deactivated = true;
    }
    if (!manager) {
        EngineLog::Error("No watch manager");
        _deactivated = true;
    }
    if (!hand) return;
    // Without both markers the calibration has nothing to measure.
    if (!handHelper || !wristHelper) {
        EngineLog::Error("No calibration helpers");
        _deactivated = true;
        return;
    }

    // The wrist under the object as placed in the scene; it stays put, as the object does until calibrated.
    Transform& self = GetTransform();
    Transform& wrist = wristHelper->GetTransform();
    wrist.SetParent(&self, true);
    wrist.SetPosition(self.Position());
    wrist.SetRotation(self.Rotation());
    wrist.Translate(-wristToWatchOffset, Space::Self);

    // The wrist of the tracked hand; it moves with the hand.
    Transform& handTransform = hand->GetTransform();
    Transform& handWrist = handHelper->GetTransform();
    handWrist.SetParent(&handTransform, true);
    handWrist.SetPosition(handTransform.Position());
    handWrist.SetRotation(handTransform.Rotation());
    handWrist.Translate(handToWristOffset, Space::Self);
}

void WatchTracker::Update() {
    // A destroyed hand or manager counts as absent.
    if (_deactivated || !hand || !manager) return;
    if (!_calibrated) {
        TryCalibrate();
        return;
    }
    if (!manager->IsConnected()) return;
    const Quaternion o = manager->Orientation();
    // After a reconnection and before its first sensor frame there is no orientation: the watch is taken
    // as not turned on the hand, so that the object goes with the hand rather than stay behind.
    const bool oriented = HasOrientation(o);
    if (oriented && EngineLog::Enabled(LogType::Info)) EngineLog::Info("WatchTracker update: " + ToString(o));

    const Transform& handTransform = hand->GetTransform();
    const Quaternion rotation = !oriented                  ? HandSinceCalibration()
                                : physiologicalConstraints ? ConstrainedRotation(o)
                                                           : _watchReference * o;
    Transform& self = GetTransform();
    self.SetPosition(handTransform.Position());
    self.SetRotation(rotation);
    self.Translate(handToWristOffset, handTransform);
    self.Translate(wristToWatchOffset, Space::Self);
}

void WatchTracker::TryCalibrate() {
    if (!handHelper || !wristHelper) return;
    const float d =
        Vector3::Distance(handHelper->GetTransform().Position(), wristHelper->GetTransform().Position());
    if (!(d < calibrationDistance)) return;
    if (!manager->IsConnected()) return;
    // Connected but no sensor frame yet: a zero reference would zero every later rotation, so wait.
    const Quaternion o = manager->Orientation();
    if (!HasOrientation(o)) return;

    _calibrated = true;
    _watchReference = Quaternion::Inverse(o);
    _handReference = Quaternion::Inverse(hand->GetTransform().Rotation());
    if (!deleteHelpers) return;
    SceneObject::Destroy(*wristHelper);
    SceneObject::Destroy(*handHelper);
}

Quaternion WatchTracker::HandSinceCalibration() const {
    return hand->GetTransform().Rotation() * _handReference;
}

Quaternion WatchTracker::ConstrainedRotation(Quaternion orientation) const {
    // The hand's and the watch's rotations since calibration; the watch's is taken relative to the hand's.
    const Quaternion h = HandSinceCalibration();
    const Quaternion q = (Quaternion::Inverse(h) * _watchReference) * orientation;
    Quaternion s = DecomposeSwing(q, Vector3::forward());
    s.y = Mathf::Clamp(s.y, -kMaxSwingY, kMaxSwingY);
    return h * Normalize(s);
}
