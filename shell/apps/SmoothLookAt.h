#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// Turns to face the same way as a target (not toward it), lazily: deviations below the rest angle stay.
class SmoothLookAt : public Component {
public:
    Ref<SceneObject> target;      // editor-set: the transform whose facing to take
    float followSpeed = 1.0f;     // editor-set
    float restAngle = 0.0f;       // editor-set, degrees
    bool keepAtEyeLevel = false;  // editor-set: ignore the target's pitch

protected:
    void Awake() override;
    void Update() override;

private:
    Transform* _transform = nullptr;
};
