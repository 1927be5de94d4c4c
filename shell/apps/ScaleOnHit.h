#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class RaySelector;

// Shown while the ray hits something: grows back to its scale, and flattens to nothing in x and y
// (keeping its depth) while the ray hits nothing.
class ScaleOnHit : public Component {
public:
    Ref<RaySelector> raySelector;  // editor-set
    Vector3 startScale;            // remembered on creation
    float scaleSpeed = 10.0f;      // editor-set, per second

protected:
    void Awake() override;
    void Update() override;
};
