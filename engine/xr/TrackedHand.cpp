/*
 * Copies one hand's pose from HandTracking onto the object's transform, asking afresh at each
 * call.
 */
#include "engine/xr/TrackedHand.h"

#include "engine/core/Transform.h"
#include "engine/xr/HandTracking.h"

bool TrackedHand::IsTracked() const {
    return HandTracking::IsTracked(handedness);
}

bool TrackedHand::IsPinching() const {
    return HandTracking::IsPinching(handedness);
}

void TrackedHand::Follow() {
    // Otherwise the old stored pose would be written again every frame.
    if (!IsTracked()) return;
    const Pose pose = HandTracking::GetPose(handedness);
    GetTransform().SetPosition(pose.position);
    GetTransform().SetRotation(pose.rotation);
}
