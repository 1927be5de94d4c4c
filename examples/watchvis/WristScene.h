#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/xr/Handedness.h"
#include "engine/xr/Pose.h"
#include "engine/xr/TrackedHand.h"
#include "sdk/components/WatchManager.h"
#include "sdk/components/WatchTracker.h"

namespace Kavu::Examples {

// The components of the wrist scene, and the hand pose at which its tracker calibrates.
struct WristScene {
    Ref<TrackedHand> hand;
    Ref<WatchTracker> tracker;  // its object is the posed watch
    // Bringing the tracked hand here (as the hand tracking's pose) lines its wrist up with the watch's.
    Pose calibrationPose;
};

// Builds a hand that the hand tracking poses and a watch model that a tracker poses on that hand's wrist
// once the hand has been brought to the calibration pose while the watch is connected.
WristScene BuildWristScene(Engine& engine, WatchManager& watchManager,
                           Handedness handedness = Handedness::Left);

}  // namespace Kavu::Examples
