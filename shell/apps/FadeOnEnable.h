#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Light;

// A flash every time it is enabled: the light goes dark, then jumps to full and fades out.
class FadeOnEnable : public Component {
public:
    static constexpr float kDurationSeconds = 3.0f;

    Ref<Light> targetLight;  // editor-set

protected:
    void OnEnable() override;
};
