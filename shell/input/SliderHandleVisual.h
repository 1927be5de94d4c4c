#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class ClickableSlider;
class SceneObject;

// Shows a slider's state: a marker that glides under the ray while the slider is hovered, and the handle,
// which tweens to the committed value on every accepted click.
class SliderHandleVisual : public Component {
public:
    // Each frame the marker covers this share of its way to the preview.
    static constexpr float kHoverFollowShare = 0.1f;

    // Editor-set.
    Ref<ClickableSlider> clickableSlider;
    Ref<SceneObject> hoverPreview;
    Ref<SceneObject> sliderHandle;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Vector3 NewSliderPos() const;
    void UpdateSliderPos();
};
