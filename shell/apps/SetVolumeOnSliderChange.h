#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class ClickableSlider;

// The settings slider for the master volume; only a click changes it.
class SetVolumeOnSliderChange : public Component {
public:
    Ref<ClickableSlider> clickableSlider;  // editor-set

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetValue();
};
