/*
 * Computes a synthetic wrist orientation as a pure function of time and derives gravity and
 * angular velocity from it, which is why the three readings agree at any moment. Recorded turns
 * pile up in a list that RollDegrees adds to the sway. The const queries can be asked for any time
 * in any order. Building a frame also draws noise from the generator, so with a given seed the
 * samples depend on the order of the frame calls.
 */
#include "sim/devices/MotionModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Kavu::Sim {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

double Seconds(std::chrono::microseconds time) {
    return std::chrono::duration<double>(time).count();
}

// The axis must have unit length for the result to be a unit quaternion. Dividing by 360 halves
// the angle and converts it to radians at once: 90 degrees gives pi/4, so s and w are both about
// 0.707.
Quaternion AboutAxis(Vector3 axis, double degrees) {
    const double half = degrees * std::numbers::pi / 360.0;
    const auto s = static_cast<float>(std::sin(half));
    return {axis.x * s, axis.y * s, axis.z * s, static_cast<float>(std::cos(half))};
}

void Set(Proto::Vec3& out, Vector3 v) {
    out.set_x(v.x);
    out.set_y(v.y);
    out.set_z(v.z);
}

}  // namespace

MotionModel::MotionModel(MotionConfig config) : _config(config), _random(config.seed) {}

void MotionModel::AddTurn(std::chrono::microseconds at, float degrees, std::chrono::microseconds duration) {
    _turns.push_back({Seconds(at), degrees, Seconds(duration)});
}

double MotionModel::RollDegrees(double seconds) const {
    double roll = _config.swayDegrees * std::sin(kTwoPi * seconds / _config.swayPeriodSeconds);
    for (const Turn& turn : _turns) {
        // Progress is held at 0 before the turn and at 1 after it. A turn without duration becomes
        // a step at its start, which also avoids dividing by zero.
        const double progress = turn.duration > 0.0
                                    ? std::clamp((seconds - turn.start) / turn.duration, 0.0, 1.0)
                                    : (seconds >= turn.start ? 1.0 : 0.0);
        // The cubic has zero slope at both ends, so the angular velocity does not jump. A 40
        // degree turn at a quarter of its time adds 40 * 0.0625 * 2.5 = 6.25 degrees. Finished
        // turns go on adding their full angle.
        roll += turn.degrees * progress * progress * (3.0 - 2.0 * progress);
    }
    return roll;
}

Quaternion MotionModel::OrientationAtSeconds(double seconds) const {
    // Periods that share no factor with the sway's, so the drift never repeats exactly.
    const double period = _config.swayPeriodSeconds;
    const double pitch = 0.4 * _config.swayDegrees * std::sin(kTwoPi * seconds / (1.37 * period) + 1.0);
    const double yaw = 0.6 * _config.swayDegrees * std::sin(kTwoPi * seconds / (2.11 * period));
    // The factors do not commute: applied to a vector, the rightmost acts first, so pitch comes
    // before roll and roll before yaw.
    return AboutAxis(Vector3::forward(), yaw) * AboutAxis(Vector3::right(), RollDegrees(seconds)) *
           AboutAxis(Vector3::up(), pitch);
}

Quaternion MotionModel::OrientationAt(std::chrono::microseconds time) const {
    return OrientationAtSeconds(Seconds(time));
}

Vector3 MotionModel::GravityAt(std::chrono::microseconds time) const {
    return Quaternion::Inverse(OrientationAt(time)) * Vector3(0.0f, 0.0f, kGravity);
}

Vector3 MotionModel::AngularVelocityAt(std::chrono::microseconds time) const {
    // The rotation over a short step, seen from the watch: q(t-h/2)^-1 q(t+h/2) = (sin(a/2) n, cos(a/2)).
    constexpr double step = 0.002;
    const double t = Seconds(time);
    // For a small angle the vector part is about half the angle times the axis, hence the factor 2
    // / step. Turning at 1 rad/s for 0.002 s gives about 0.001, and times 1000 that is 1 rad/s
    // again.
    Quaternion delta =
        Quaternion::Inverse(OrientationAtSeconds(t - step / 2)) * OrientationAtSeconds(t + step / 2);
    // A quaternion and its negative are the same rotation; a positive w selects the short way
    // round, without which the velocity could come out reversed and far too large.
    if (delta.w < 0.0f) delta = {-delta.x, -delta.y, -delta.z, -delta.w};
    return Vector3(delta.x, delta.y, delta.z) * static_cast<float>(2.0 / step);
}

Proto::SensorFrame MotionModel::FrameAt(std::chrono::microseconds time, int deltaTimeMillis) {
    Proto::SensorFrame frame;
    FillFrame(frame, time, deltaTimeMillis);
    return frame;
}

void MotionModel::FillFrame(Proto::SensorFrame& frame, std::chrono::microseconds time, int deltaTimeMillis) {
    const Quaternion orientation = OrientationAt(time);
    const Vector3 gravity = GravityAt(time);
    auto noise = [this](float scale) {
        // Drawn one by one: the order of arguments in a call is unspecified.
        const float x = _unitNoise(_random);
        const float y = _unitNoise(_random);
        const float z = _unitNoise(_random);
        return Vector3(x, y, z) * scale;
    };
    // The gyroscope draws its noise before the accelerometer; swapping the two lines would change
    // the samples a seed produces. Gravity and orientation are written without noise.
    Set(*frame.mutable_gyro(), AngularVelocityAt(time) + noise(_config.gyroscopeNoise));
    Set(*frame.mutable_acc(), gravity + noise(_config.accelerometerNoise));
    Set(*frame.mutable_grav(), gravity);
    Proto::Quat& quat = *frame.mutable_quat();
    quat.set_w(orientation.w);
    quat.set_x(orientation.x);
    quat.set_y(orientation.y);
    quat.set_z(orientation.z);
    frame.set_deltatime(deltaTimeMillis);
}

}  // namespace Kavu::Sim
