#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

// Grows out of its plane (z from nothing to its depth) every time it is enabled.
class ScaleOnEnable : public Component {
public:
    static constexpr float kDurationSeconds = 2.0f;

    Vector3 startScale;  // remembered on creation

protected:
    void Awake() override;
    void OnEnable() override;
};
