#pragma once

#include "engine/core/Component.h"
#include "sdk/client/Gesture.h"

// One watch pulse for every gesture the watch reports, past the shell's haptic settings.
class VibrateOnTap : public Component {
public:
    // Editor-set. The names run the other way from their use: the power is the pulse's length in
    // milliseconds and the duration its amplitude.
    int vibrationPower = 10;
    float vibrationDuration = 0.3f;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Vibrate(Kavu::Interaction::Gesture gesture);
};
