#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// Follows a target lazily: still within the rest distance, catching up faster the farther beyond it.
class SmoothFollow : public Component {
public:
    Ref<SceneObject> target;    // editor-set: the transform to follow
    float followSpeed = 1.0f;   // editor-set
    float restDistance = 0.0f;  // editor-set, metres

protected:
    void Awake() override;
    void Update() override;

private:
    Transform* _transform = nullptr;
};
