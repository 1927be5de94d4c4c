#pragma once

#include <random>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "sim/devices/MotionConfig.h"
#include "watch_output.pb.h"

namespace Kavu::Sim {

// Plausible motion of a watch on a resting wrist, in the watch's sensor axes (x towards 3 o'clock along
// the forearm, y towards 12, z out of the face) and a world frame with z up. The orientation turns the
// watch's axes into the world's; gravity, the gyroscope and the orientation always agree with each other.
// Not thread-safe: the watch that owns it locks around it.
class MotionModel {
public:
    static constexpr float kGravity = 9.80665f;

    explicit MotionModel(MotionConfig config = {});

    // A wrist turn: the forearm rolls by degrees, starting at `at` and easing in and out over duration.
    void AddTurn(std::chrono::microseconds at, float degrees, std::chrono::microseconds duration);

    Quaternion OrientationAt(std::chrono::microseconds time) const;
    // What the gravity sensor reads: the upward world axis in the watch's axes, in m/s².
    Vector3 GravityAt(std::chrono::microseconds time) const;
    // Angular velocity in the watch's axes, rad/s.
    Vector3 AngularVelocityAt(std::chrono::microseconds time) const;
    // One sample with the sensors' noise; deltaTime in milliseconds since the previous sample.
    Proto::SensorFrame FrameAt(std::chrono::microseconds time, int deltaTimeMillis);
    // The same into a frame that is reused, so a stream of samples allocates nothing.
    void FillFrame(Proto::SensorFrame& frame, std::chrono::microseconds time, int deltaTimeMillis);

private:
    struct Turn {
        double start;
        double degrees;
        double duration;
    };

    double RollDegrees(double seconds) const;
    Quaternion OrientationAtSeconds(double seconds) const;

    MotionConfig _config;
    std::vector<Turn> _turns;
    std::mt19937 _random;
    std::normal_distribution<float> _unitNoise{0.0f, 1.0f};
};

}  // namespace Kavu::Sim
