#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

// Readable failure messages for the math types.
inline void PrintTo(Vector2 v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(Vector3 v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(Quaternion q, std::ostream* os) {
    *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

inline ::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    if ((actual - expected).Magnitude() <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is not within " << tolerance
                                         << " of " << ::testing::PrintToString(expected);
}

// Same rotation (q and -q count as the same), within a tolerance in degrees. Measured in double precision,
// since Quaternion::Angle reads anything below about 0.16 degrees as zero.
inline ::testing::AssertionResult SameRotation(Quaternion actual, Quaternion expected,
                                               float degrees = 0.01f) {
    const Quaternion a = actual.Normalized(), b = expected.Normalized();
    // The vector part and w of Inverse(b) * a, the turn from expected to actual.
    const double rx = double(b.w) * a.x - double(b.x) * a.w - double(b.y) * a.z + double(b.z) * a.y;
    const double ry = double(b.w) * a.y - double(b.y) * a.w - double(b.z) * a.x + double(b.x) * a.z;
    const double rz = double(b.w) * a.z - double(b.z) * a.w - double(b.x) * a.y + double(b.y) * a.x;
    const double rw = double(b.w) * a.w + double(b.x) * a.x + double(b.y) * a.y + double(b.z) * a.z;
    const double angle =
        2.0 * std::atan2(std::sqrt(rx * rx + ry * ry + rz * rz), std::fabs(rw)) * 57.29577951308232;
    if (angle <= degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << ::testing::PrintToString(actual) << " differs from " << ::testing::PrintToString(expected)
           << " by " << angle << " degrees";
}
