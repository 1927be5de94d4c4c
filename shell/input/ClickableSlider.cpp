/*
 * Turns the ray's hit point into a preview value while hovered, and copies that preview to the
 * value on a click.
 */
#include "shell/input/ClickableSlider.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "shell/input/RaySelector.h"

void ClickableSlider::Click() {
    _sliderValue = _sliderValuePreview;
    // Raised before the base click, so OnClick handlers already see the new value.
    OnSliderValueChanged.Raise();
    Clickable::Click();
}

void ClickableSlider::Awake() {
    _sliderValue = std::clamp(startingValue, 0.0f, 1.0f);
    _sliderValuePreview = _sliderValue;
}

void ClickableSlider::Update() {
    if (!IsHovering() || !raySelector || !raySelector->IsHitting()) return;
    const Transform* track = GetTransform().Parent();
    const Vector3 hit = raySelector->LastHitPoint();
    const float along = track ? track->InverseTransformPoint(hit).x : hit.x;
    // A hit beyond the track's end, such as local x 1.3, gives 1.
    _sliderValuePreview = std::clamp(along, 0.0f, 1.0f);
    OnSliderPreviewValueChanged.Raise();
}
