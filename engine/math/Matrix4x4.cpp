/*
 * Builds, inverts and multiplies affine matrices, with rotation and scale in the first three
 * columns and translation in the fourth. The bottom row is taken as 0, 0, 0, 1 and left out of the
 * sums.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    // Expects a unit quaternion; another length would distort the rotation terms. Scaling whole
    // columns makes the scale act before the rotation.
    const float x = rotation.x, y = rotation.y, z = rotation.z, w = rotation.w;
    Matrix4x4 r;
    r.m[0][0] = (1 - 2 * (y * y + z * z)) * scale.x;
    r.m[0][1] = 2 * (x * y - w * z) * scale.y;
    r.m[0][2] = 2 * (x * z + w * y) * scale.z;
    r.m[1][0] = 2 * (x * y + w * z) * scale.x;
    r.m[1][1] = (1 - 2 * (x * x + z * z)) * scale.y;
    r.m[1][2] = 2 * (y * z - w * x) * scale.z;
    r.m[2][0] = 2 * (x * z - w * y) * scale.x;
    r.m[2][1] = 2 * (y * z + w * x) * scale.y;
    r.m[2][2] = (1 - 2 * (x * x + y * y)) * scale.z;
    r.m[0][3] = position.x;
    r.m[1][3] = position.y;
    r.m[2][3] = position.z;
    return r;
}

std::optional<Matrix4x4> Matrix4x4::Inverse() const {
    const auto& a = m;
    const float c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1];
    const float c01 = a[1][2] * a[2][0] - a[1][0] * a[2][2];
    const float c02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
    const float det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
    // Written as a negation so that a NaN determinant is refused too. Tiny scales count as flat:
    // 0.00001 on each axis gives about 1e-15.
    if (!(std::fabs(det) > 1e-12f)) return std::nullopt;
    const float s = 1.0f / det;
    Matrix4x4 inv;
    auto& r = inv.m;
    r[0][0] = c00 * s;
    r[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * s;
    r[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * s;
    r[1][0] = c01 * s;
    r[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * s;
    r[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * s;
    r[2][0] = c02 * s;
    r[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * s;
    r[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * s;
    // Needs the 3x3 part filled in first. Scale 2 with translation 6 inverts to scale 0.5 with
    // translation -3.
    const Vector3 t = inv.MultiplyVector({a[0][3], a[1][3], a[2][3]});
    r[0][3] = -t.x;
    r[1][3] = -t.y;
    r[2][3] = -t.z;
    return inv;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
        // Only the fourth column picks up a's translation, as b's bottom row is 1 there and 0
        // elsewhere.
        r.m[i][3] += a.m[i][3];
    }
    return r;
}
