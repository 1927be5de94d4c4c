#include "shell/input/OculusPinchToTap.h"

#include "engine/xr/HandTracking.h"
#include "engine/xr/TrackedHand.h"

void OculusPinchToTap::CheckForOculusPinch() {
    CheckHand(handLeft, wasPinchingLeft);
    CheckHand(handRight, wasPinchingRight);
}

void OculusPinchToTap::CheckHand(const Ref<TrackedHand>& hand, bool& wasPinching) {
    if (!hand) return;
    const bool pinching = HandTracking::IsPinching(hand->handedness);
    if (pinching && !wasPinching) InvokeTap();
    wasPinching = pinching;
}
