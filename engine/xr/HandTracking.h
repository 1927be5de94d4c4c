#pragma once

#include "engine/xr/Handedness.h"
#include "engine/xr/Pose.h"

// The headset's hand tracking: per hand, whether it is tracked, whether its index finger pinches and
// where it is. On these machines a scenario or test sets the values; main thread only.
class HandTracking {
public:
    static bool IsTracked(Handedness hand);
    static void SetTracked(Handedness hand, bool tracked);
    static bool IsPinching(Handedness hand);
    static void SetPinching(Handedness hand, bool pinching);
    // The last pose reported for the hand, kept while it is not tracked.
    static Pose GetPose(Handedness hand);
    static void SetPose(Handedness hand, Pose pose);
};
