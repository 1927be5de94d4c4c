#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

// Tells whether the watch face is turned up (the palm-up pose), with a hysteresis band of a tenth of the
// threshold, and raises the shared flip event when its answer changes.
class WatchFaceDirection : public Component {
public:
    // Editor-set: the watch faces up when its rotated up axis has a world y below this.
    float watchYRotationThreshold = -0.3f;
    bool wasWatchFacingUp = false;

    // Raised by any instance whose state flips; listeners read IsWatchFacingUp().
    static inline Event<> OnWatchFaceDirectionFlipped;

    // Computed from the watch's current orientation; false without a watch manager.
    bool IsWatchFacingUp() const;

protected:
    void Update() override;
};
