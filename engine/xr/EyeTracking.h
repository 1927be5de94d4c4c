#pragma once

// Whether the headset's eye tracking is enabled; a setting of the stand-in. Main thread only.
class EyeTracking {
public:
    static bool IsEnabled();
    static void SetEnabled(bool enabled);
};
