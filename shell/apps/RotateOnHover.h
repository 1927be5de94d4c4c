#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "shell/input/Hoverable.h"

// Turns the widget to a set orientation while it is hovered, and back afterwards.
class RotateOnHover : public Hoverable {
public:
    Vector3 rotationAmount;                                // editor-set: absolute Euler angles, degrees
    Quaternion startingRotation = Quaternion::identity();  // remembered on creation

protected:
    void Awake() override;
    void StartHover() override;
    void EndHover() override;
};
