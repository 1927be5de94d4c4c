#pragma once

#include "engine/math/Vector3.h"
#include "shell/input/Hoverable.h"

// Enlarges the widget while it is hovered.
class ScaleOnHover : public Hoverable {
public:
    Vector3 startingScale;     // remembered on creation
    float scaleFactor = 1.1f;  // editor-set

protected:
    void Awake() override;
    void StartHover() override;
    void EndHover() override;
};
