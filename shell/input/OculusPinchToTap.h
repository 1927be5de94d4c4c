#pragma once

#include "engine/core/Ref.h"
#include "shell/input/TapProvider.h"

class TrackedHand;

// Taps from an index-finger pinch of either hand, each hand edge-triggered on its own: a held pinch is
// one tap.
class OculusPinchToTap : public TapProvider {
public:
    // Editor-set; an unset hand is skipped.
    Ref<TrackedHand> handLeft;
    Ref<TrackedHand> handRight;

    bool wasPinchingLeft = false;
    bool wasPinchingRight = false;

protected:
    void Update() override { CheckForOculusPinch(); }

private:
    void CheckForOculusPinch();
    void CheckHand(const Ref<TrackedHand>& hand, bool& wasPinching);
};
