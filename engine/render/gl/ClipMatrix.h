#pragma once

#include "engine/math/Matrix4x4.h"

// A full 4x4 matrix in OpenGL's column-major order, for the projections an affine Matrix4x4 cannot hold.
class ClipMatrix {
public:
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static ClipMatrix FromAffine(const Matrix4x4& affine);
    // Camera space (x right, y up, z forward) to clip space; points behind the camera get a negative w.
    static ClipMatrix Perspective(float verticalFovDegrees, float aspect, float nearPlane, float farPlane);

    friend ClipMatrix operator*(const ClipMatrix& a, const ClipMatrix& b);
};
