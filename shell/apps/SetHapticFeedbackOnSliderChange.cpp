/*
 * Passes the slider's value on as the vibration strength, once on enabling and again at each
 * change while enabled.
 */
#include "shell/apps/SetHapticFeedbackOnSliderChange.h"

#include "shell/input/ClickableSlider.h"
#include "shell/input/VibrationManager.h"

void SetHapticFeedbackOnSliderChange::OnEnable() {
    // Returning here also skips the SetValue call below, which uses the slider without a check.
    if (!clickableSlider) return;
    clickableSlider->OnSliderValueChanged.Add(this, &SetHapticFeedbackOnSliderChange::SetValue);
    SetValue();
}

void SetHapticFeedbackOnSliderChange::OnDisable() {
    if (clickableSlider)
        clickableSlider->OnSliderValueChanged.Remove(this, &SetHapticFeedbackOnSliderChange::SetValue);
}

void SetHapticFeedbackOnSliderChange::SetValue() {
    VibrationManager::SetVibrationStrength(clickableSlider->SliderValue());
}
