/*
 * Checks the vector arithmetic that the rest of the engine builds on, mostly with small whole
 * numbers whose results can be worked out by hand. Zero vectors get special attention, since
 * normalizing, projecting or measuring an angle would otherwise divide by a zero length. Comparing
 * vectors with EXPECT_EQ goes through their own equality, which for Vector3 is shown below to
 * allow a small tolerance.
 */
#include <gtest/gtest.h>

#include "MathAssertions.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace {

TEST(Vector3Test, AxesFollowTheLeftHandedConvention) {
    // Going round the axes in the order right, up, forward, the cross product of two neighbours
    // gives the third; swapping the operands would flip the sign.
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
    EXPECT_EQ(-Vector3::forward(), Vector3::back());
}

TEST(Vector3Test, NormalizingTooShortVectorsGivesZero) {
    EXPECT_EQ(Vector3::zero().Normalized(), Vector3::zero());
    EXPECT_EQ(Vector3(1e-6f, 0.0f, 0.0f).Normalized(), Vector3::zero());
    EXPECT_TRUE(Near(Vector3(3.0f, 0.0f, 4.0f).Normalized(), {0.6f, 0.0f, 0.8f}, 1e-6f));
    // The cutoff for a usable length lies between 1e-6, which gives zero above, and 1e-3, which
    // still scales to length 1.
    EXPECT_FLOAT_EQ(Vector3(1e-3f, 0.0f, 0.0f).Normalized().Magnitude(), 1.0f);
}

TEST(Vector3Test, Angles) {
    struct Case {
        Vector3 from, to;
        float angle;
    };
    const Case cases[] = {
        {Vector3::zero(), Vector3::forward(), 0.0f},
        {Vector3::zero(), Vector3::zero(), 0.0f},
        {Vector3::right(), Vector3::forward(), 90.0f},
        {{1, 2, 3}, {-1, -2, -3}, 180.0f},
        {{1, 2, 3}, {2, 4, 6}, 0.0f},
        {{1, 1, 0}, Vector3::right(), 45.0f},
    };
    // For parallel and opposite vectors, rounding can push the cosine slightly past 1 or -1, where
    // an arc cosine gives NaN, and a NaN would fail this check.
    for (const Case& c : cases) EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 0.01f);
    // The sign follows the engine's rotation sense about the axis: a right turn about up is positive.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::right(), Vector3::forward(), Vector3::up()), -90.0f, 1e-4f);
}

TEST(Vector3Test, ProjectionsAndClamping) {
    const Vector3 v(3.0f, 4.0f, 5.0f);
    EXPECT_EQ(Vector3::Project(v, Vector3(0.0f, 2.0f, 0.0f)), Vector3(0.0f, 4.0f, 0.0f));
    EXPECT_EQ(Vector3::Project(v, Vector3::zero()), Vector3::zero());
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::up()), Vector3(3.0f, 0.0f, 5.0f));
    // A zero normal defines no plane, so nothing is taken away and the vector comes back
    // unchanged.
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::zero()), v);
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0.0f, 0.0f, 10.0f), 2.0f), Vector3(0.0f, 0.0f, 2.0f));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0.0f, 0.0f, 1.0f), 2.0f), Vector3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(Vector3::Scale(v, Vector3(2.0f, 0.0f, -1.0f)), Vector3(6.0f, 0.0f, -5.0f));
}

TEST(Vector3Test, InterpolationAndDistance) {
    const Vector3 a(0.0f, 0.0f, 0.0f), b(2.0f, 4.0f, 4.0f);
    EXPECT_EQ(Vector3::Lerp(a, b, 0.5f), Vector3(1.0f, 2.0f, 2.0f));
    // Lerp limits the factor to the range 0 to 1, so 2 stops at b and -1 at a; LerpUnclamped
    // carries on past the end.
    EXPECT_EQ(Vector3::Lerp(a, b, 2.0f), b);
    EXPECT_EQ(Vector3::Lerp(a, b, -1.0f), a);
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, 1.5f), Vector3(3.0f, 6.0f, 6.0f));
    EXPECT_FLOAT_EQ(Vector3::Distance(a, b), 6.0f);
    // The distance is the root of 4 + 16 + 16, which is 6, so a step of 3 goes half way. A longer
    // step stops at the target.
    EXPECT_EQ(Vector3::MoveTowards(a, b, 3.0f), Vector3(1.0f, 2.0f, 2.0f));
    EXPECT_EQ(Vector3::MoveTowards(a, b, 30.0f), b);
    EXPECT_EQ(Vector3::MoveTowards(b, b, 1.0f), b);
}

TEST(Vector3Test, EqualityUsesTheEngineTolerance) {
    // The tolerance lies between these two differences, 5e-6 and 2e-5.
    EXPECT_EQ(Vector3(1.0f, 2.0f, 3.0f), Vector3(1.0f, 2.0f, 3.0f + 5e-6f));
    EXPECT_NE(Vector3(1.0f, 2.0f, 3.0f), Vector3(1.0f, 2.0f, 3.0f + 2e-5f));
}

TEST(Vector2Test, EdgeCasesAndSignedAngle) {
    EXPECT_EQ(Vector2::zero().Normalized(), Vector2::zero());
    EXPECT_EQ(Vector2(0.0f, 5.0f).Normalized(), Vector2::up());
    EXPECT_FLOAT_EQ(Vector2::Angle(Vector2::zero(), Vector2::right()), 0.0f);
    // The second vector lies just past a half turn, but the unsigned angle stays at about 180
    // degrees and takes the shorter way round.
    EXPECT_NEAR(Vector2::Angle(Vector2::right(), Vector2(-1.0f, -1e-4f)), 180.0f, 0.01f);
    // In the plane, the turn from right to up, counterclockwise, is the positive one.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up(), Vector2::right()), -90.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Vector2::Distance({1.0f, 1.0f}, {4.0f, 5.0f}), 5.0f);
    // The length is 10, so both components are halved to reach 5.
    EXPECT_EQ(Vector2::ClampMagnitude({6.0f, 8.0f}, 5.0f), Vector2(3.0f, 4.0f));
    EXPECT_EQ(Vector2::Lerp({0.0f, 0.0f}, {2.0f, 2.0f}, 3.0f), Vector2(2.0f, 2.0f));
    EXPECT_EQ(Vector2::MoveTowards({0.0f, 0.0f}, {0.0f, 4.0f}, 1.0f), Vector2(0.0f, 1.0f));
    EXPECT_EQ(Vector2::Scale({2.0f, 3.0f}, {4.0f, -1.0f}), Vector2(8.0f, -3.0f));
}

}  // namespace
