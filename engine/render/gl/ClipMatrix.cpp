/*
 * Builds and multiplies column-major matrices, where the element at a row and column is m[column *
 * 4 + row]. Both builders start from the identity and overwrite only some elements.
 */
#include "engine/render/gl/ClipMatrix.h"

#include <cmath>
#include <numbers>

ClipMatrix ClipMatrix::FromAffine(const Matrix4x4& affine) {
    ClipMatrix result;
    // The bottom row keeps the identity's 0 0 0 1.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) result.m[column * 4 + row] = affine.m[row][column];
    return result;
}

ClipMatrix ClipMatrix::Perspective(float verticalFovDegrees, float aspect, float nearPlane, float farPlane) {
    // Dividing by 360 halves the angle while turning it into radians: 90 degrees gives tan 45, so
    // focal is 1.
    const float focal = 1.0f / std::tan(verticalFovDegrees * std::numbers::pi_v<float> / 360.0f);
    ClipMatrix result;
    result.m[0] = focal / aspect;
    result.m[5] = focal;
    // With near 1 and far 3 this is 2 and m[14] is -3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3
    // / 3 = 1.
    result.m[10] = (farPlane + nearPlane) / (farPlane - nearPlane);
    // Copies z into w, so the later divide by w shrinks what is far off.
    result.m[11] = 1.0f;
    result.m[14] = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
    result.m[15] = 0.0f;
    return result;
}

ClipMatrix operator*(const ClipMatrix& a, const ClipMatrix& b) {
    ClipMatrix result;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a.m[k * 4 + row] * b.m[column * 4 + k];
            result.m[column * 4 + row] = sum;
        }
    return result;
}
