#pragma once

#include "engine/core/Component.h"

// The shell's haptic settings, shared by the whole process, and pulses gated by strength: a strength of
// 0.01 or less sends nothing.
class VibrationManager : public Component {
public:
    static constexpr float kSilentStrength = 0.01f;

    static int VibrationDurationMillis() { return _vibrationDurationMillis; }
    static void SetVibrationDurationMillis(int millis) { _vibrationDurationMillis = millis; }
    static float VibrationStrength() { return _vibrationStrength; }
    static void SetVibrationStrength(float strength) { _vibrationStrength = strength; }

    // A pulse with the current settings.
    static void Vibrate() { Vibrate(_vibrationDurationMillis, _vibrationStrength); }
    // Through the published watch manager; nothing without one.
    static void Vibrate(int durationMillis, float vibrationStrength);

private:
    static inline int _vibrationDurationMillis = 10;
    static inline float _vibrationStrength = 0.5f;
};
