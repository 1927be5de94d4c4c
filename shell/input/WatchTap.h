#pragma once

#include "sdk/client/Gesture.h"
#include "shell/input/TapProvider.h"

// Taps from the watch's tap gesture; other gestures are ignored.
class WatchTap : public TapProvider {
protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void PerformClick(Kavu::Interaction::Gesture gesture);
};
