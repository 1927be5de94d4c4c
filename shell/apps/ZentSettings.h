#pragma once

// The shell's user settings, in memory only: every start begins from the defaults.
class ZentSettings {
public:
    // Seconds that the shell's animations last.
    static float AnimationDuration() { return _animationDuration; }
    static void SetAnimationDuration(float seconds) { _animationDuration = seconds; }

    // Whether an opened app may fade the view into VR mode.
    static bool AllowVR() { return _allowVR; }
    static void SetAllowVR(bool allow) { _allowVR = allow; }

    // Kept for the settings' completeness; the palm-up tap does not depend on it.
    static bool AllowPalmUpGestures() { return _allowPalmUpGestures; }
    static void SetAllowPalmUpGestures(bool allow) { _allowPalmUpGestures = allow; }

private:
    static inline float _animationDuration = 0.1f;
    static inline bool _allowVR = false;
    static inline bool _allowPalmUpGestures = false;
};
