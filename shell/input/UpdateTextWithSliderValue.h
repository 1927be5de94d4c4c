#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class ClickableSlider;
class Text;

// Writes its slider's committed value as a whole percentage, truncated: 0.999 shows "99%", and a value
// that float rounding left a hair below a whole percentage shows that percentage (0.79999995: "80%").
class UpdateTextWithSliderValue : public Component {
public:
    // Editor-set.
    Ref<ClickableSlider> clickableSlider;
    Ref<Text> text;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateText();
};
