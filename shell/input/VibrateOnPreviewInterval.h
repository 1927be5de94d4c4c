#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AudioSource;
class ClickableSlider;

// A tick (a pulse through the VibrationManager and a sound) each time its slider's preview crosses into
// another step of vibrateIntervals percent; one tick however many steps the preview jumps at once.
class VibrateOnPreviewInterval : public Component {
public:
    // Editor-set.
    Ref<ClickableSlider> clickableSlider;
    float vibrateIntervals = 10.0f;  // percent of the slider's range; no ticks unless positive
    Ref<AudioSource> audioSource;

    // The step of the last tick.
    int lastVibrationInterval = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void CheckInterval();
};
