#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class ClickableSlider;

// The settings slider for the haptic strength. Applied as soon as the panel is enabled, so the strength
// follows the slider's start value.
class SetHapticFeedbackOnSliderChange : public Component {
public:
    Ref<ClickableSlider> clickableSlider;  // editor-set

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetValue();
};
