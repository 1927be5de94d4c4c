#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class ClickableSlider;

// The settings slider for the shell's animation time. The setting keeps its default until the slider is
// first clicked.
class SetAnimationSpeed : public Component {
public:
    Ref<ClickableSlider> clickableSlider;  // editor-set

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetDuration();
};
