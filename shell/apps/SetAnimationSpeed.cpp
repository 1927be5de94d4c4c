/*
 * Copies the slider's value into the shared animation duration whenever the slider reports a
 * change.
 */
#include "shell/apps/SetAnimationSpeed.h"

#include "shell/input/ClickableSlider.h"
#include "shell/input/ZentSettings.h"

void SetAnimationSpeed::OnEnable() {
    if (clickableSlider) clickableSlider->OnSliderValueChanged.Add(this, &SetAnimationSpeed::SetDuration);
}

void SetAnimationSpeed::OnDisable() {
    if (clickableSlider) clickableSlider->OnSliderValueChanged.Remove(this, &SetAnimationSpeed::SetDuration);
}

void SetAnimationSpeed::SetDuration() {
    // Reached only through the slider's own event, which is subscribed to only when a slider is
    // set.
    ZentSettings::SetAnimationDuration(clickableSlider->SliderValue());
}
