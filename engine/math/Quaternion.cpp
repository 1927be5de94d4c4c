/*
 * Builds rotations from angles, axes or directions, reads angles back out of them and blends
 * between two of them. Work that needs matrix entries goes through Basis in doubles: EulerAngles
 * expands into one with ToBasis, while LookRotation assembles one and hands it to FromBasis.
 * Normalized guards many of these paths by turning a too-short quaternion into identity. The
 * product, the vector rotation and Angle skip that step and take their inputs as unit length.
 */
#include "engine/math/Quaternion.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace {

// Row-major rotation matrix with the columns right, up and forward of the rotated frame.
struct Basis {
    double m[3][3];
};

// Gives a rotation only for a unit q, since the diagonal assumes the four squares sum to 1;
// EulerAngles normalises first for this reason.
Basis ToBasis(Quaternion q) {
    const double x = q.x, y = q.y, z = q.z, w = q.w;
    return {{{1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y)},
             {2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x)},
             {2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)}}};
}

// Picks the largest of w, x, y, z to divide by, which keeps the result accurate for every rotation.
Quaternion FromBasis(const Basis& b) {
    const auto& m = b.m;
    const double trace = m[0][0] + m[1][1] + m[2][2];
    double x, y, z, w;
    if (trace > 0) {
        // For a unit quaternion trace is 4 * w * w - 1, so s is 4w, and each off-diagonal
        // difference is 4w times one component. The identity has trace 3, giving s = 4 and w = 1.
        const double s = 2 * std::sqrt(trace + 1);
        w = s / 4;
        x = (m[2][1] - m[1][2]) / s;
        y = (m[0][2] - m[2][0]) / s;
        z = (m[1][0] - m[0][1]) / s;
    } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
        // Here s is 4x. Half a turn about right has the diagonal 1, -1, -1, so s = 4, x = 1 and w
        // = 0; the first branch would divide by zero there.
        const double s = 2 * std::sqrt(1 + m[0][0] - m[1][1] - m[2][2]);
        w = (m[2][1] - m[1][2]) / s;
        x = s / 4;
        y = (m[0][1] + m[1][0]) / s;
        z = (m[0][2] + m[2][0]) / s;
    } else if (m[1][1] > m[2][2]) {
        const double s = 2 * std::sqrt(1 + m[1][1] - m[0][0] - m[2][2]);
        w = (m[0][2] - m[2][0]) / s;
        x = (m[0][1] + m[1][0]) / s;
        y = s / 4;
        z = (m[1][2] + m[2][1]) / s;
    } else {
        const double s = 2 * std::sqrt(1 + m[2][2] - m[0][0] - m[1][1]);
        w = (m[1][0] - m[0][1]) / s;
        x = (m[0][2] + m[2][0]) / s;
        y = (m[1][2] + m[2][1]) / s;
        z = s / 4;
    }
    return Quaternion(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z),
                      static_cast<float>(w))
        .Normalized();
}

float WrapDegrees(double radians) {
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 on the next line.
    double degrees = std::fmod(radians * (180.0 / 3.14159265358979323846), 360.0);
    if (degrees < 0) degrees += 360.0;
    // A tiny negative angle wraps to just below 360, which may round up to 360 as a float.
    const float wrapped = static_cast<float>(degrees);
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

// The result is not renormalised, so rounding builds up over a long chain of products.
Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// A quarter turn about up has y = w = 0.7071, so yy and wy are 1 and forward (0, 0, 1) comes out
// as right (1, 0, 0).
Vector3 operator*(Quaternion q, Vector3 v) {
    const float x2 = q.x * 2, y2 = q.y * 2, z2 = q.z * 2;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return {(1 - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
            (xy + wz) * v.x + (1 - (xx + zz)) * v.y + (yz - wx) * v.z,
            (xz - wy) * v.x + (yz + wx) * v.y + (1 - (xx + yy)) * v.z};
}

Quaternion Quaternion::Euler(float x, float y, float z) {
    // AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward), multiplied out: set every frame
    // by the visualizers, so it pays three sines and cosines and nothing more.
    const auto half = [](float degrees) { return degrees * Mathf::Deg2Rad * 0.5; };
    // A quaternion holds the sine and cosine of half its turn: Euler(0, 90, 0) has sy = cy =
    // 0.7071 and gives (0, 0.7071, 0, 0.7071).
    const double sx = std::sin(half(x)), cx = std::cos(half(x));
    const double sy = std::sin(half(y)), cy = std::cos(half(y));
    const double sz = std::sin(half(z)), cz = std::cos(half(z));
    return {static_cast<float>(cy * sx * cz + sy * cx * sz), static_cast<float>(sy * cx * cz - cy * sx * sz),
            static_cast<float>(cy * cx * sz - sy * sx * cz), static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

Vector3 Quaternion::EulerAngles() const {
    // Basis = Ry * Rx * Rz: row 1 of column 2 is -sin(x); columns/rows around it give y and z.
    const Basis basis = ToBasis(Normalized());
    const auto& m = basis.m;
    // hypot is never negative, so x lands in -90..90 before wrapping. Angles may therefore differ
    // from those put in: Euler(100, 0, 0) reads back as about (80, 180, 180), the same rotation.
    const double cosX = std::hypot(m[0][2], m[2][2]);
    const double x = std::atan2(-m[1][2], cosX);
    double y, z;
    if (cosX > 1e-6) {
        y = std::atan2(m[0][2], m[2][2]);
        z = std::atan2(m[1][0], m[1][1]);
    } else {
        // Looking straight up or down: y and z turn about the same axis, so all of it goes to y.
        y = std::atan2(-m[2][0], m[0][0]);
        // Only the combined turn survives here: Euler(90, 30, 10) reads back as about (90, 20, 0).
        z = 0;
    }
    return {WrapDegrees(x), WrapDegrees(y), WrapDegrees(z)};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const Vector3 unit = axis.Normalized();
    if (unit == Vector3::zero()) return identity();
    const double half = degrees * Mathf::Deg2Rad * 0.5;
    const float s = static_cast<float>(std::sin(half));
    return {unit.x * s, unit.y * s, unit.z * s, static_cast<float>(std::cos(half))};
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
    Quaternion q = Normalized();
    // Rounding can leave w slightly beyond 1, where acos would return NaN.
    const double w = Mathf::Clamp(q.w, -1.0f, 1.0f);
    // A negative w gives more than half a turn: w = -0.7071 yields about 270 degrees, not 90 about
    // the opposite axis.
    degrees = static_cast<float>(2.0 * std::acos(w) * Mathf::Rad2Deg);
    const double s = std::sqrt(1.0 - w * w);
    // s is the length of the x, y, z part; near zero the axis is undefined and the division below
    // would blow up.
    if (s < 1e-6) {
        axis = Vector3::right();
        return;
    }
    axis = Vector3(static_cast<float>(q.x / s), static_cast<float>(q.y / s), static_cast<float>(q.z / s));
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.Normalized();
    if (f == Vector3::zero()) return identity();
    const Vector3 r = Vector3::Cross(up, f).Normalized();
    // A zero cross product means up is parallel to forward or has no length, so it cannot fix the
    // roll.
    if (r == Vector3::zero()) return FromToRotation(Vector3::forward(), f);
    // f and r are unit length and perpendicular, so u needs no normalising.
    const Vector3 u = Vector3::Cross(f, r);
    return FromBasis({{{r.x, u.x, f.x}, {r.y, u.y, f.y}, {r.z, u.z, f.z}}});
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.Normalized();
    const Vector3 b = to.Normalized();
    if (a == Vector3::zero() || b == Vector3::zero()) return identity();
    const float cosine = Vector3::Dot(a, b);
    if (cosine < -0.999999f) {
        // Opposite directions: half a turn about any axis perpendicular to from.
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        // right itself is no help when from points along it, as the cross product vanishes; up is
        // then perpendicular.
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    // The half-angle quaternion: (a x b, 1 + a.b) normalised.
    const Vector3 c = Vector3::Cross(a, b);
    // Forward to right gives c = (0, 1, 0) and cosine 0, so (0, 1, 0, 1) normalises to a quarter
    // turn about up. Near-opposite inputs shrink this sum towards zero, hence the branch above.
    return Quaternion(c.x, c.y, c.z, 1.0f + cosine).Normalized();
}

Quaternion Quaternion::Normalized() const {
    const float length = std::sqrt(Dot(*this, *this));
    if (length < 1e-6f) return identity();
    return {x / length, y / length, z / length, w / length};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped; the cap at 1
    // keeps acos in range.
    const float cosine = std::fmin(std::fabs(Dot(a, b)), 1.0f);
    // The cut-off is about 0.16 degrees, and RotateTowards relies on the exact 0 it returns.
    return cosine > 0.999999f ? 0.0f : 2.0f * std::acos(cosine) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    a = a.Normalized();
    b = b.Normalized();
    double cosine = Dot(a, b);
    // Negating all four components keeps the rotation but takes the shorter way round.
    if (cosine < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosine = -cosine;
    }
    double wa, wb;
    // Also keeps sine away from zero in the divisions below.
    if (cosine > 0.9999) {
        // Nearly the same rotation: the arc is flat enough to interpolate linearly.
        wa = 1 - t;
        wb = t;
    } else {
        const double angle = std::acos(cosine);
        const double sine = std::sin(angle);
        wa = std::sin((1 - t) * angle) / sine;
        wb = std::sin(t * angle) / sine;
    }
    return Quaternion(static_cast<float>(wa * a.x + wb * b.x), static_cast<float>(wa * a.y + wb * b.y),
                      static_cast<float>(wa * a.z + wb * b.z), static_cast<float>(wa * a.w + wb * b.w))
        .Normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    // The inputs are not normalised first, unlike in SlerpUnclamped, so a longer one pulls the
    // blend towards itself.
    if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t)
        .Normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Angle(from, to);
    // Avoids dividing by zero and snaps the last fraction of a degree onto to.
    if (angle == 0.0f) return to;
    // With 90 degrees to go and maxDegrees 30, t is 1/3; the cap at 1 prevents overshoot, while a
    // negative maxDegrees turns away from to.
    return SlerpUnclamped(from, to, std::fmin(1.0f, maxDegrees / angle));
}
