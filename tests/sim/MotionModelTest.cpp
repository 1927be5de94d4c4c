/*
 * Checks a motion model by setting its outputs against one another: gravity against orientation,
 * summed angular rates against orientation, and one seeded stream against another. The model is
 * asked for explicit times in microseconds, so no clock or engine takes part. Tests with tight
 * tolerances on whole frames use kQuiet, because the default sensor noise would exceed them.
 */
#include "sim/devices/MotionModel.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace std::chrono_literals;

using namespace Kavu::Sim;

namespace {

Vector3 ToVector(const Kavu::Proto::Vec3& v) {
    return {v.x(), v.y(), v.z()};
}

// The proto's field order is w, x, y, z.
Quaternion ToQuaternion(const Kavu::Proto::Quat& q) {
    // This constructor takes w last, so passing the fields in the proto's order would scramble the
    // rotation.
    return {q.x(), q.y(), q.z(), q.w()};
}

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

constexpr MotionConfig kQuiet{.accelerometerNoise = 0.0f, .gyroscopeNoise = 0.0f};

}  // namespace

TEST(MotionModelTest, GravityAndOrientationOfEveryFrameAgree) {
    MotionModel model(kQuiet);
    for (std::chrono::microseconds t = 0us; t < 20'000'000us; t += 370'000us) {
        SCOPED_TRACE(t.count());
        const Kavu::Proto::SensorFrame frame = model.FrameAt(t, 20);
        const Vector3 gravity = ToVector(frame.grav());
        EXPECT_NEAR(gravity.Magnitude(), MotionModel::kGravity, 1e-4f);
        // The orientation maps body to world, so its inverse brings the world's vertical into the
        // body frame, where the sensor reads gravity.
        ExpectNear(Quaternion::Inverse(ToQuaternion(frame.quat())) * Vector3(0, 0, MotionModel::kGravity),
                   gravity, 1e-4f);
        // At rest the accelerometer reads gravity alone.
        ExpectNear(ToVector(frame.acc()), gravity, 1e-6f);
        EXPECT_EQ(frame.deltatime(), 20);
    }
}

TEST(MotionModelTest, TheGyroscopeIntegratesToTheOrientation) {
    MotionModel model(kQuiet);
    model.AddTurn(1'000'000us, 60.0f, 500'000us);
    constexpr std::chrono::microseconds step = 1'000us;
    Quaternion q = model.OrientationAt(800'000us);
    // The window runs from 200 ms before the turn to 300 ms after it. Taking the rate at the
    // middle of each step keeps the error of 1,000 steps within the tolerance.
    for (std::chrono::microseconds t = 800'000us; t < 1'800'000us; t += step) {
        // Body rates: the rotation over one step is applied on the right.
        const Vector3 w = model.AngularVelocityAt(t + step / 2) * std::chrono::duration<float>(step).count();
        // For a small angle, half the rotation vector with w = 1 approximates the step's
        // quaternion; normalizing stops the length from growing.
        q = (q * Quaternion(w.x / 2, w.y / 2, w.z / 2, 1.0f)).Normalized();
    }
    EXPECT_LT(Quaternion::Angle(q, model.OrientationAt(1'800'000us)), 0.1f);
}

TEST(MotionModelTest, AWristTurnRollsGravityAboutTheForearm) {
    // Without sway the turn is the sole rotation, so gravity lies exactly on z before it and on y
    // after 90 degrees.
    MotionModel model({.swayDegrees = 0.0f});
    model.AddTurn(1'000'000us, 90.0f, 500'000us);
    ExpectNear(model.GravityAt(900'000us), {0, 0, MotionModel::kGravity}, 1e-4f);
    ExpectNear(model.GravityAt(1'600'000us), {0, MotionModel::kGravity, 0}, 1e-4f);
    // Half way, turning at its fastest: pi/2 rad over 0.5 s with the ease, 1.5 times the mean rate.
    EXPECT_NEAR(model.AngularVelocityAt(1'250'000us).x, 1.5f * 3.14159265f, 1e-2f);
}

TEST(MotionModelTest, SameSeedSameStreamAndNoiseIsSmall) {
    MotionModel a, b, c({.seed = 2});
    bool differs = false;
    for (std::chrono::microseconds t = 0us; t < 1'000'000us; t += 20'000us) {
        const Kavu::Proto::SensorFrame fa = a.FrameAt(t, 20), fb = b.FrameAt(t, 20), fc = c.FrameAt(t, 20);
        EXPECT_EQ(fa.SerializeAsString(), fb.SerializeAsString());
        // Gathered over all frames, since one equal frame would not make the streams equal.
        differs |= fa.SerializeAsString() != fc.SerializeAsString();
        EXPECT_LT((ToVector(fa.acc()) - ToVector(fa.grav())).Magnitude(), 0.3f);
    }
    EXPECT_TRUE(differs);
}
