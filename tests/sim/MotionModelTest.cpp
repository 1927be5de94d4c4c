#include "sim/devices/MotionModel.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Kavu::Sim;

namespace {

Vector3 ToVector(const Vec3& v) {
    return {v.x(), v.y(), v.z()};
}

// The proto's field order is w, x, y, z.
Quaternion ToQuaternion(const Quat& q) {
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
    for (Clock::Micros t = 0; t < 20'000'000; t += 370'000) {
        SCOPED_TRACE(t);
        const SensorFrame frame = model.FrameAt(t, 20);
        const Vector3 gravity = ToVector(frame.grav());
        EXPECT_NEAR(gravity.Magnitude(), MotionModel::kGravity, 1e-4f);
        ExpectNear(Quaternion::Inverse(ToQuaternion(frame.quat())) * Vector3(0, 0, MotionModel::kGravity),
                   gravity, 1e-4f);
        // At rest the accelerometer reads gravity alone.
        ExpectNear(ToVector(frame.acc()), gravity, 1e-6f);
        EXPECT_EQ(frame.deltatime(), 20);
    }
}

TEST(MotionModelTest, TheGyroscopeIntegratesToTheOrientation) {
    MotionModel model(kQuiet);
    model.AddTurn(1'000'000, 60.0f, 500'000);
    constexpr Clock::Micros step = 1'000;
    Quaternion q = model.OrientationAt(800'000);
    for (Clock::Micros t = 800'000; t < 1'800'000; t += step) {
        // Body rates: the rotation over one step is applied on the right.
        const Vector3 w = model.AngularVelocityAt(t + step / 2) * (step / 1e6f);
        q = (q * Quaternion(w.x / 2, w.y / 2, w.z / 2, 1.0f)).Normalized();
    }
    EXPECT_LT(Quaternion::Angle(q, model.OrientationAt(1'800'000)), 0.1f);
}

TEST(MotionModelTest, AWristTurnRollsGravityAboutTheForearm) {
    MotionModel model({.swayDegrees = 0.0f});
    model.AddTurn(1'000'000, 90.0f, 500'000);
    ExpectNear(model.GravityAt(900'000), {0, 0, MotionModel::kGravity}, 1e-4f);
    ExpectNear(model.GravityAt(1'600'000), {0, MotionModel::kGravity, 0}, 1e-4f);
    // Half way, turning at its fastest: pi/2 rad over 0.5 s with the ease, 1.5 times the mean rate.
    EXPECT_NEAR(model.AngularVelocityAt(1'250'000).x, 1.5f * 3.14159265f, 1e-2f);
}

TEST(MotionModelTest, SameSeedSameStreamAndNoiseIsSmall) {
    MotionModel a, b, c({.seed = 2});
    bool differs = false;
    for (Clock::Micros t = 0; t < 1'000'000; t += 20'000) {
        const SensorFrame fa = a.FrameAt(t, 20), fb = b.FrameAt(t, 20), fc = c.FrameAt(t, 20);
        EXPECT_EQ(fa.SerializeAsString(), fb.SerializeAsString());
        differs |= fa.SerializeAsString() != fc.SerializeAsString();
        EXPECT_LT((ToVector(fa.acc()) - ToVector(fa.grav())).Magnitude(), 0.3f);
    }
    EXPECT_TRUE(differs);
}
