#pragma once

#include "engine/core/Cloneable.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "shell/input/Clickable.h"
#include "shell/input/RaySelector.h"

// A widget with a value from 0 to 1 along the local x axis of its parent: while hovered and hit, the
// preview follows the ray's hit point every frame; a click commits the preview, even when the base click
// is debounced.
class ClickableSlider : public Cloneable<ClickableSlider, Clickable> {
public:
    Ref<RaySelector> raySelector;  // editor-set
    // Editor-set: the value (and preview) before the first click, clamped to 0..1; taken on creation.
    float startingValue = 0.0f;

    // Raised when a click commits the preview.
    Event<> OnSliderValueChanged;
    // Raised on every frame in which the preview is recomputed, changed or not.
    Event<> OnSliderPreviewValueChanged;

    float SliderValue() const { return _sliderValue; }
    float SliderValuePreview() const { return _sliderValuePreview; }

    void Click() override;

protected:
    void Awake() override;
    void Update() override;

private:
    float _sliderValue = 0.0f;
    float _sliderValuePreview = 0.0f;
};
