/*
 * Copies the slider's value into the audio listener's volume at each change reported while
 * enabled.
 */
#include "shell/apps/SetVolumeOnSliderChange.h"

#include "engine/audio/AudioListener.h"
#include "shell/input/ClickableSlider.h"

void SetVolumeOnSliderChange::OnEnable() {
    // The current value isn't applied here, so enabling the panel leaves the volume as it was.
    if (clickableSlider) clickableSlider->OnSliderValueChanged.Add(this, &SetVolumeOnSliderChange::SetValue);
}

void SetVolumeOnSliderChange::OnDisable() {
    if (clickableSlider)
        clickableSlider->OnSliderValueChanged.Remove(this, &SetVolumeOnSliderChange::SetValue);
}

void SetVolumeOnSliderChange::SetValue() {
    AudioListener::SetVolume(clickableSlider->SliderValue());
}
