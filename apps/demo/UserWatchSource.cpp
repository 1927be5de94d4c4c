#include "apps/demo/UserWatchSource.h"

#include <string>

#include "watch_output.pb.h"

namespace {

// The watch reports in its sensor axes; the SDK turns (x, y, z) into the engine's (-y, -z, x).
void SetSensorOrientation(Kavu::Proto::Quat& out, Quaternion engine) {
    out.set_w(engine.w);
    out.set_x(engine.z);
    out.set_y(-engine.x);
    out.set_z(-engine.y);
}

// The SDK turns a sensor vector (x, y, z) into the engine's (y, z, -x).
void SetSensorVector(Kavu::Proto::Vec3& out, Vector3 engine) {
    out.set_x(-engine.z);
    out.set_y(engine.x);
    out.set_z(engine.y);
}

// A watch held still: the accelerometer reads gravity alone, the gyroscope nothing.
void SetStillFrame(Kavu::Proto::SensorFrame& frame, Quaternion orientation) {
    constexpr float kGravity = 9.80665f;
    SetSensorOrientation(*frame.mutable_quat(), orientation);
    const Vector3 up = Quaternion::Inverse(orientation) * Vector3(0.0f, kGravity, 0.0f);
    SetSensorVector(*frame.mutable_grav(), up);
    SetSensorVector(*frame.mutable_acc(), up);
    SetSensorVector(*frame.mutable_gyro(), Vector3::zero());
}

}  // namespace

void UserWatchSource::Hold(Quaternion orientation) {
    std::lock_guard lock(_mutex);
    _orientation = orientation;
}

Quaternion UserWatchSource::Held() const {
    std::lock_guard lock(_mutex);
    return _orientation;
}

void UserWatchSource::Tap() {
    std::lock_guard lock(_mutex);
    ++_taps;
}

Kavu::Sim::SourceStep UserWatchSource::Step(std::chrono::microseconds from, std::chrono::microseconds to) {
    const auto millis =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count());
    Kavu::Proto::Update update;
    Kavu::Proto::SensorFrame& frame = *update.add_sensorframes();
    frame.set_deltatime(millis);
    {
        std::lock_guard lock(_mutex);
        SetStillFrame(frame, _orientation);
        for (; _taps > 0; --_taps) update.add_gestures()->set_type(Kavu::Proto::Gesture::TAP);
    }
    update.set_deltatime(millis);
    Kavu::Sim::SourceStep step;
    const std::string bytes = update.SerializeAsString();
    step.notifications.emplace_back(bytes.begin(), bytes.end());
    return step;
}
