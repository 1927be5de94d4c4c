/*
 * Fixes the conventions of the quaternion type, which other code relies on without stating them:
 * the right operand of a product acts first, Euler angles apply as z, x, y, and angles read back
 * lie from 0 up to but not including 360. Rotations are mostly compared through their effect on
 * vectors or with SameRotation, because q and -q are the same rotation and differ in every
 * component. The degenerate inputs, such as zero vectors, opposite directions and gimbal lock,
 * have to give a usable rotation as well.
 */
#include <gtest/gtest.h>

#include "MathAssertions.h"
#include "engine/math/Quaternion.h"

namespace {

// The same rotation with all signs flipped, for checking that results do not depend on which of
// the two is passed.
Quaternion Negated(Quaternion q) {
    return {-q.x, -q.y, -q.z, -q.w};
}

TEST(QuaternionTest, ProductRotatesByTheRightOperandFirst) {
    const Quaternion yaw = Quaternion::AngleAxis(90.0f, Vector3::up());
    const Quaternion pitch = Quaternion::AngleAxis(90.0f, Vector3::right());
    // Pitching forward first points it down, which the yaw leaves alone.
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::forward(), Vector3::down()));
    // Yawing first points it right, which the pitch leaves alone.
    EXPECT_TRUE(Near((pitch * yaw) * Vector3::forward(), Vector3::right()));
    // Lies on no axis, so a mistake in any component would show. Rotating by the product must
    // equal rotating by the two factors in turn.
    const Vector3 v(0.3f, -2.0f, 1.5f);
    EXPECT_TRUE(Near((yaw * pitch) * v, yaw * (pitch * v)));
}

TEST(QuaternionTest, ProductComponentsFollowTheHamiltonFormula) {
    // For example x = 4*5 + 1*8 + 2*7 - 3*6 = 24 and w = 4*8 - 1*5 - 2*6 - 3*7 = -6. The operands
    // are not of unit length, so this also shows that the product is not normalised.
    const Quaternion p = Quaternion(1, 2, 3, 4) * Quaternion(5, 6, 7, 8);
    EXPECT_FLOAT_EQ(p.x, 24.0f);
    EXPECT_FLOAT_EQ(p.y, 48.0f);
    EXPECT_FLOAT_EQ(p.z, 48.0f);
    EXPECT_FLOAT_EQ(p.w, -6.0f);
}

TEST(QuaternionTest, ZeroQuaternionLeavesVectorsAlone) {
    // A watch without orientation reads as the all-zero quaternion; rotating by it must not move vectors.
    const Vector3 v(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(Quaternion() * v, v);
    // The inverse of zero must not divide by its zero length, which would spread NaN into the
    // vector.
    EXPECT_EQ(Quaternion::Inverse(Quaternion()) * v, v);
}

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
    struct Case {
        Vector3 euler, input, expected;
    };
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},
        // Roll turns up to left, then yaw turns left to forward (yaw before roll would give left).
        {{0, 90, 90}, Vector3::up(), Vector3::forward()},
        // Pitch leaves right alone, then yaw turns it back (yaw first would end at up).
        {{90, 90, 0}, Vector3::right(), Vector3::back()},
        {{-90, 0, 0}, Vector3::forward(), Vector3::up()},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected))
            << "Euler " << ::testing::PrintToString(c.euler);
}

TEST(QuaternionTest, EulerAnglesRoundTrip) {
    struct Case {
        Vector3 euler, expected;
    };
    // Negative angles come back in the positive range, such as -30 as 330, and whole turns are
    // dropped, such as 370 as 10. The row with 89 comes close to gimbal lock but must still give
    // back its own three angles.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-30, -45, -60}, {330, 315, 300}},
        {{0, 370, 0}, {0, 10, 0}},
        {{45, 180, 0}, {45, 180, 0}},
        {{89, 10, 20}, {89, 10, 20}},
        {{0, 0, 359.5f}, {0, 0, 359.5f}},
        {{-0.0001f, 0, 0}, {359.9999f, 0, 0}},
    };
    for (const Case& c : cases) {
        const Vector3 angles = Quaternion::Euler(c.euler).EulerAngles();
        // Compares the numbers themselves, so 360 in place of 0 would fail although it is the same
        // rotation.
        EXPECT_TRUE(Near(angles, c.expected, 2e-3f)) << "Euler " << ::testing::PrintToString(c.euler);
    }
}

TEST(QuaternionTest, EulerAnglesRebuildTheRotationEvenAtGimbalLock) {
    // At a pitch of 90 or -90, y and z turn about the same line, so many triples describe one
    // rotation. Pitches such as 120 or 200 can also be expressed by another triple. So the test
    // rebuilds the rotation and compares that, not the angles.
    const Vector3 cases[] = {{90, 30, 40}, {-90, 30, 40}, {120, 10, 10}, {200, 300, 100}, {0.5f, 179, -179}};
    for (const Vector3& euler : cases) {
        const Quaternion q = Quaternion::Euler(euler);
        const Vector3 angles = q.EulerAngles();
        EXPECT_TRUE(SameRotation(Quaternion::Euler(angles), q, 0.05f)) << ::testing::PrintToString(euler);
        for (float a : {angles.x, angles.y, angles.z}) {
            // The upper bound is exclusive: a tiny negative angle must not be rounded up to 360
            // itself.
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
    }
}

TEST(QuaternionTest, AngleAxisAndBack) {
    // Starts at a value that no result here has, so an output that was not written would be
    // noticed.
    float degrees = -1.0f;
    Vector3 axis;
    // The axis has length 2 on purpose: it must be normalised on the way in and come back with
    // length 1.
    Quaternion::AngleAxis(70.0f, Vector3(0.0f, 2.0f, 0.0f)).ToAngleAxis(degrees, axis);
    EXPECT_NEAR(degrees, 70.0f, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3::up()));

    Quaternion::identity().ToAngleAxis(degrees, axis);
    EXPECT_FLOAT_EQ(degrees, 0.0f);
    // No turn has no axis of its own, but callers still get one of unit length.
    EXPECT_FLOAT_EQ(axis.Magnitude(), 1.0f);

    // A zero axis cannot be normalised; the result is no rotation at all.
    EXPECT_EQ(Quaternion::AngleAxis(45.0f, Vector3::zero()), Quaternion::identity());
}

TEST(QuaternionTest, LookRotation) {
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::forward()), Quaternion::identity()));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::back()), Quaternion::Euler(0, 180, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::down()), Quaternion::Euler(90, 0, 0)));
    // With right as the up hint the view direction stays and only the roll changes: -90 about z
    // takes up to right.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::forward(), Vector3::right()),
                             Quaternion::Euler(0, 0, -90)));
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());

    const Vector3 direction(1.0f, 2.0f, 3.0f);
    const Quaternion q = Quaternion::LookRotation(direction);
    EXPECT_TRUE(Near(q * Vector3::forward(), direction.Normalized()));
    // The up axis has to be perpendicular to the view direction, and of the two ways that leaves
    // in the upright plane it takes the one leaning towards the world's up.
    EXPECT_NEAR(Vector3::Dot(q * Vector3::up(), direction), 0.0f, 1e-5f);
    EXPECT_GT(Vector3::Dot(q * Vector3::up(), Vector3::up()), 0.0f);
    // Cross(up, direction) is (3, 0, -1): the right axis stays level, so the rotation adds no
    // roll.
    EXPECT_TRUE(Near(q * Vector3::right(), Vector3::Cross(Vector3::up(), direction).Normalized()));
}

TEST(QuaternionTest, LookRotationAlongUpStillLooksThatWay) {
    // The view direction is parallel to the default up, so their cross product is zero and gives
    // no right axis. Only the direction is checked, as the roll is open here.
    for (const Vector3 direction : {Vector3::up(), Vector3::down()})
        EXPECT_TRUE(Near(Quaternion::LookRotation(direction) * Vector3::forward(), direction));
}

TEST(QuaternionTest, FromToRotationTurnsOneDirectionIntoTheOther) {
    struct Case {
        Vector3 from, to;
    };
    // Lengths differ on purpose, as only directions count. One pair already points the same way
    // and needs no turn. Three pairs are opposite: their cross product is zero, and any
    // perpendicular axis will do for the half turn.
    const Case cases[] = {
        {Vector3::forward(), Vector3::right()}, {{1, 2, 3}, {-3, 0.5f, 2}},       {{0, 0, 2}, {0, 0, 5}},
        {Vector3::right(), Vector3::left()},    {Vector3::up(), Vector3::down()}, {{1, 1, 1}, {-2, -2, -2}},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized()));
        // The turn must also be the shortest one, by exactly the angle between the two vectors;
        // reaching the target alone would allow detours.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), Vector3::Angle(c.from, c.to), 0.05f);
    }
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity());
}

TEST(QuaternionTest, InverseUndoesTheRotation) {
    const Quaternion q = Quaternion::Euler(20, -70, 135);
    // Both orders are tried, since a product of rotations generally depends on the order.
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity()));
    EXPECT_TRUE(SameRotation(Quaternion::Inverse(q) * q, Quaternion::identity()));
    const Vector3 v(4.0f, -1.0f, 2.0f);
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
}

TEST(QuaternionTest, SlerpEndsMiddleAndShorterArc) {
    const Quaternion a = Quaternion::identity();
    const Quaternion b = Quaternion::AngleAxis(90.0f, Vector3::up());
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.0f), a));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 1.0f), b));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::AngleAxis(45.0f, Vector3::up())));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::AngleAxis(22.5f, Vector3::up())));
    // Slerp limits t to 1, so 3 ends at b.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 3.0f), b));
    // -b is the same rotation; the interpolation must still take the 90 degree way, not 270.
    EXPECT_TRUE(
        SameRotation(Quaternion::Slerp(a, Negated(b), 0.5f), Quaternion::AngleAxis(45.0f, Vector3::up())));
    // Without the limit, t = 2 goes on past b to twice the angle, 2 * 90 = 180.
    EXPECT_TRUE(
        SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::AngleAxis(180.0f, Vector3::up())));
    // For nearly equal rotations the sine that the usual formula divides by is almost zero; the
    // result must remain a proper small turn.
    const Quaternion tiny = Quaternion::AngleAxis(0.001f, Vector3::up());
    EXPECT_TRUE(
        SameRotation(Quaternion::Slerp(a, tiny, 0.5f), Quaternion::AngleAxis(0.0005f, Vector3::up()), 1e-3f));
}

TEST(QuaternionTest, LerpNormalisesAlongTheShorterArc) {
    const Quaternion b = Quaternion::AngleAxis(90.0f, Vector3::right());
    const Quaternion middle = Quaternion::Lerp(Quaternion::identity(), Negated(b), 0.5f);
    // The plain average of these two has a squared length of about 0.85, so this fails unless the
    // result is normalised.
    EXPECT_NEAR(Quaternion::Dot(middle, middle), 1.0f, 1e-5f);
    // At the midpoint the linear way meets the spherical one by symmetry, which makes 45 exact
    // here.
    EXPECT_TRUE(SameRotation(middle, Quaternion::AngleAxis(45.0f, Vector3::right())));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(Quaternion::identity(), b, 5.0f), b));
}

TEST(QuaternionTest, AngleBetweenRotations) {
    // The axis is not of unit length; the angle read back must be 30 all the same.
    const Quaternion q = Quaternion::AngleAxis(30.0f, Vector3(1.0f, 1.0f, 0.0f));
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), 30.0f, 0.01f);
    // Opposite signs are the same rotation, so the angle is 0 and not 360.
    EXPECT_FLOAT_EQ(Quaternion::Angle(q, Negated(q)), 0.0f);
    EXPECT_FLOAT_EQ(Quaternion::Angle(q, q), 0.0f);
}

TEST(QuaternionTest, RotateTowardsStepsWithoutOvershooting) {
    const Quaternion from = Quaternion::identity();
    const Quaternion to = Quaternion::AngleAxis(90.0f, Vector3::forward());
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 30.0f),
                             Quaternion::AngleAxis(30.0f, Vector3::forward())));
    // A step larger than the 90 degrees that remain stops at the target.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 500.0f), to));
    // With no angle left, the share of the way to go must not become a division by zero.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(to, to, 5.0f), to));
}

TEST(QuaternionTest, NormalizedAndEquality) {
    // Zero has no direction to keep, so identity stands in for a result full of NaN.
    EXPECT_EQ(Quaternion().Normalized(), Quaternion::identity());
    // The length is 5, from 3 and 4, which gives 3/5 and 4/5.
    const Quaternion n = Quaternion(0.0f, 0.0f, 3.0f, 4.0f).Normalized();
    EXPECT_FLOAT_EQ(n.z, 0.6f);
    EXPECT_FLOAT_EQ(n.w, 0.8f);
    // Equality has a tolerance: a turn of 0.05 degrees still counts as identity, one of 1 degree
    // does not. Tests that need finer steps have to measure the angle instead.
    EXPECT_EQ(Quaternion::AngleAxis(0.05f, Vector3::up()), Quaternion::identity());
    EXPECT_NE(Quaternion::AngleAxis(1.0f, Vector3::up()), Quaternion::identity());
}

}  // namespace
