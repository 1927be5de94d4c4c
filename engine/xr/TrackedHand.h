#pragma once

#include "engine/core/Cloneable.h"
#include "engine/xr/Handedness.h"

// Poses its object from the hand tracking's pose of one hand, every frame while that hand is tracked;
// an untracked hand stays where it was last seen. Objects update in creation order, so create the hand
// before the objects that follow it.
class TrackedHand : public Cloneable<TrackedHand> {
public:
    Handedness handedness = Handedness::Right;  // editor-set

    bool IsTracked() const;
    // Whether the hand's index finger pinches now; the threshold is the hand tracking's.
    bool IsPinching() const;

protected:
    void Update() override { Follow(); }

private:
    void Follow();
};
