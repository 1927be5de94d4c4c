#pragma once

#include <cstdint>

namespace Kavu::Sim {

// The resting wrist of the motion model: a slow drift about the forearm and the sensors' noise.
struct MotionConfig {
    // Amplitude and period of the slow to-and-fro roll of the forearm; pitch and yaw drift along with it.
    float swayDegrees = 12.0f;
    double swayPeriodSeconds = 7.0;
    // Standard deviation of the noise on the accelerometer (m/s²) and the gyroscope (rad/s).
    float accelerometerNoise = 0.03f;
    float gyroscopeNoise = 0.004f;
    std::uint32_t seed = 1;
};

}  // namespace Kavu::Sim
