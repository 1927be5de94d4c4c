#include "shell/input/WatchFaceDirection.h"

#include "engine/math/Quaternion.h"
#include "sdk/components/WatchManager.h"
#include "shell/input/Watch.h"

namespace {
// Once facing up the threshold itself lets go; before, the watch must turn a tenth further.
constexpr float kFacingUpFactor = 1.0f;
constexpr float kNotFacingUpFactor = 1.1f;
}  // namespace

bool WatchFaceDirection::IsWatchFacingUp() const {
    const WatchManager* manager = Watch::Manager();
    if (!manager) return false;
    // The expanded matrix form leaves up unchanged for the all-zero orientation of a watch without data.
    const float upY = (manager->Orientation() * Vector3::up()).y;
    return upY < watchYRotationThreshold * (wasWatchFacingUp ? kFacingUpFactor : kNotFacingUpFactor);
}

void WatchFaceDirection::Update() {
    const bool facingUp = IsWatchFacingUp();
    if (facingUp == wasWatchFacingUp) return;
    wasWatchFacingUp = facingUp;
    OnWatchFaceDirectionFlipped.Raise();
}
