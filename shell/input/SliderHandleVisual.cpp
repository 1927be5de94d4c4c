/*
 * Moves two objects along the track's local x from two different values of the slider. The marker
 * chases the hover preview in Update, while the handle is placed on enable and later tweened from
 * the slider's OnClick.
 */
#include "shell/input/SliderHandleVisual.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "shell/input/ClickableSlider.h"
#include "shell/input/ZentSettings.h"

void SliderHandleVisual::OnEnable() {
    if (!clickableSlider) return;
    clickableSlider->OnClick.Add(this, &SliderHandleVisual::UpdateSliderPos);
    // Catches up at once with a value committed while this component was disabled and heard no
    // clicks.
    if (sliderHandle) sliderHandle->GetTransform().SetLocalPosition({clickableSlider->SliderValue(), 0, 0});
}

void SliderHandleVisual::OnDisable() {
    if (clickableSlider) clickableSlider->OnClick.Remove(this, &SliderHandleVisual::UpdateSliderPos);
}

void SliderHandleVisual::Update() {
    if (!clickableSlider || !hoverPreview) return;
    const bool hovering = clickableSlider->IsHovering();
    hoverPreview->SetActive(hovering);
    if (!hovering) return;
    Transform& marker = hoverPreview->GetTransform();
    // Covers a tenth of the remaining gap: from 0 towards 1 the marker goes to 0.1, 0.19, 0.271.
    marker.SetLocalPosition(Vector3::Lerp(marker.LocalPosition(), NewSliderPos(), kHoverFollowShare));
}

// Callers must have checked clickableSlider.
Vector3 SliderHandleVisual::NewSliderPos() const {
    return {clickableSlider->SliderValuePreview(), 0, 0};
}

// The preview is the value the click has just committed.
void SliderHandleVisual::UpdateSliderPos() {
    if (!clickableSlider || !sliderHandle) return;
    // Ends the tween of an earlier click, so that two never pull the handle at once.
    Tween::Cancel(*sliderHandle);
    Tween::MoveLocalX(*sliderHandle, clickableSlider->SliderValuePreview(), ZentSettings::AnimationDuration())
        .SetEase(Ease::InOutSine);
}
