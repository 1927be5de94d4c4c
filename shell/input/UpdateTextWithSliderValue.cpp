/*
 * Refreshes the text from the slider's change event, and once on enable because changes made while
 * disabled go unheard.
 */
#include "shell/input/UpdateTextWithSliderValue.h"

#include <string>

#include "engine/render/Text.h"
#include "shell/input/ClickableSlider.h"

void UpdateTextWithSliderValue::OnEnable() {
    if (!clickableSlider) return;
    clickableSlider->OnSliderValueChanged.Add(this, &UpdateTextWithSliderValue::UpdateText);
    UpdateText();
}

void UpdateTextWithSliderValue::OnDisable() {
    if (clickableSlider)
        clickableSlider->OnSliderValueChanged.Remove(this, &UpdateTextWithSliderValue::UpdateText);
}

void UpdateTextWithSliderValue::UpdateText() {
    if (!clickableSlider || !text) return;
    // Far above a float's rounding at 100, far below the 0.1 that truncation must still cut.
    constexpr float kRoundingSlack = 1e-3f;
    // The cast cuts the fraction after the slack is added: 0.456 gives 45.601 and shows "45%".
    text->SetContent(
        std::to_string(static_cast<int>(clickableSlider->SliderValue() * 100.0f + kRoundingSlack)) + "%");
}
