#pragma once

#include "engine/math/Vector3.h"

// The engine's rotation, components in x, y, z, w order. a * b rotates by b first, then by a. A
// default-constructed quaternion is all zero (not a rotation); use identity() for "no rotation".
class Quaternion {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Rotation by z degrees about forward, then x about right, then y about up.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // The Euler angles (degrees, each in 0..360) that Euler() turns back into this rotation.
    Vector3 EulerAngles() const;
    // Identity when axis is zero.
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // Angle in degrees 0..360 and a unit axis; the identity gives 0 about the x axis.
    void ToAngleAxis(float& degrees, Vector3& axis) const;
    // Rotation whose forward points along forward and whose up lies in the plane of forward and up.
    // Identity for a zero forward; when up is parallel to forward, the shortest turn from +z.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    // Shortest rotation turning from's direction into to's.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);

    // The inverse rotation of a unit quaternion (its conjugate).
    static constexpr Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    // Unit length, or identity when too short to normalise.
    Quaternion Normalized() const;
    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees between two rotations; 0 when nearly equal.
    static float Angle(Quaternion a, Quaternion b);
    // Spherical interpolation along the shorter arc; t is clamped to 0..1.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Normalised linear interpolation along the shorter arc; t is clamped to 0..1.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    // Turns from towards to by at most maxDegrees.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);

    friend Quaternion operator*(Quaternion a, Quaternion b);
    // Rotates the vector by the expanded rotation matrix, so the all-zero quaternion leaves it unchanged.
    friend Vector3 operator*(Quaternion q, Vector3 v);
    // Equal when the rotations match within the engine's tolerance (dot above 0.999999).
    friend constexpr bool operator==(Quaternion a, Quaternion b) { return Dot(a, b) > 0.999999f; }
};
