/*
 * Turns each reported preview change into a step number and ticks when it differs from the last
 * one, upwards or downwards.
 */
#include "shell/input/VibrateOnPreviewInterval.h"

#include "engine/audio/AudioSource.h"
#include "shell/input/ClickableSlider.h"
#include "shell/input/VibrationManager.h"

void VibrateOnPreviewInterval::OnEnable() {
    if (clickableSlider)
        clickableSlider->OnSliderPreviewValueChanged.Add(this, &VibrateOnPreviewInterval::CheckInterval);
}

void VibrateOnPreviewInterval::OnDisable() {
    if (clickableSlider)
        clickableSlider->OnSliderPreviewValueChanged.Remove(this, &VibrateOnPreviewInterval::CheckInterval);
}

void VibrateOnPreviewInterval::CheckInterval() {
    // A zero or negative width has no steps, and would divide by zero.
    if (!clickableSlider || !(vibrateIntervals > 0.0f)) return;
    // With steps of 10 percent, a preview of 0.37 gives 3.7 and so step 3; moving on to 0.41 gives
    // step 4 and ticks.
    const int interval = static_cast<int>(clickableSlider->SliderValuePreview() * 100.0f / vibrateIntervals);
    if (interval == lastVibrationInterval) return;
    lastVibrationInterval = interval;
    VibrationManager::Vibrate();
    if (audioSource) audioSource->Play();
}
