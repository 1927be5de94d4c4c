/*
 * Turns pinches into taps by comparing each hand's state with that of the frame before.
 */
#include "shell/input/OculusPinchToTap.h"

#include "engine/xr/TrackedHand.h"

void OculusPinchToTap::CheckForOculusPinch() {
    CheckHand(handLeft, wasPinchingLeft);
    CheckHand(handRight, wasPinchingRight);
}

void OculusPinchToTap::CheckHand(const Ref<TrackedHand>& hand, bool& wasPinching) {
    if (!hand) return;
    const bool pinching = hand->IsPinching();
    if (pinching && !wasPinching) InvokeTap();
    // Stored on release too, which arms the hand for its next tap.
    wasPinching = pinching;
}
