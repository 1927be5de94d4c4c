#pragma once

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

// The part of space a camera sees, so that what lies wholly outside it is left out before the GPU (on a
// software renderer, the CPU) shades its vertices.
class ViewVolume {
public:
    ViewVolume() = default;
    // worldToView: world space to the camera's (x right, y up, z forward).
    ViewVolume(const Matrix4x4& worldToView, float verticalFovDegrees, float aspect, float nearPlane,
               float farPlane);

    // False only for a ball that lies wholly outside the view.
    bool MayShow(Vector3 worldCentre, float radius) const;

private:
    Matrix4x4 _worldToView;
    // Of half the vertical and half the horizontal field of view.
    float _cosUp = 1.0f, _sinUp = 0.0f, _cosSide = 1.0f, _sinSide = 0.0f;
    float _near = 0.0f, _far = 0.0f;
};
