#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "sdk/components/WatchManager.h"

// Poses its object, a watch on the wrist, from a tracked hand and the watch's orientation. It first
// waits until the hand's wrist marker meets the wrist marker under the object and records both rotations
// there; afterwards it places the object at the hand, turned by the watch's rotation since then.
class WatchTracker : public Component {
public:
    // Editor-set.
    Ref<SceneObject> hand;
    Ref<WatchManager> manager;
    Vector3 handToWristOffset;   // in the hand's axes
    Vector3 wristToWatchOffset;  // in the posed object's axes
    float calibrationDistance = 0.01f;
    // Keeps the watch close to the hand: drops the twist about the forearm, limits the sideways swing.
    bool physiologicalConstraints = true;
    Ref<SceneObject> handHelper;
    Ref<SceneObject> wristHelper;
    bool deleteHelpers = true;

    bool IsCalibrated() const { return _calibrated; }

    // The swing part of q's swing-twist decomposition about twistAxis: q with its twist about the axis
    // taken off.
    static Quaternion DecomposeSwing(Quaternion q, Vector3 twistAxis);

protected:
    void Start() override;
    void Update() override;

private:
    void TryCalibrate();
    // The hand's rotation since calibration.
    Quaternion HandSinceCalibration() const;
    Quaternion ConstrainedRotation(Quaternion orientation) const;

    bool _calibrated = false;
    Quaternion _watchReference = Quaternion::identity();
    Quaternion _handReference = Quaternion::identity();
    bool _deactivated = false;
};
