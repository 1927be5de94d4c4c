#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "sim/devices/UpdateSource.h"
#include "watch_output.pb.h"

// A simulated watch's stream that a test points and taps at will: every tick sends the current pose, and
// a tap asked for goes out with the next tick. The stream ticks on the clock's worker thread.
class HandHeldWatch : public Kavu::Sim::UpdateSource {
public:
    // Points the watch so that the SDK reads this rotation, in the engine's axes.
    void Point(Quaternion rotation) {
        std::lock_guard lock(_mutex);
        _rotation = rotation;
    }
    void Tap() {
        std::lock_guard lock(_mutex);
        ++_pendingTaps;
    }

    Kavu::Sim::SourceStep Step(std::chrono::microseconds from, std::chrono::microseconds to) override {
        std::lock_guard lock(_mutex);
        Kavu::Proto::Update update;
        Kavu::Proto::SensorFrame* frame = update.add_sensorframes();
        frame->mutable_acc()->set_z(9.81f);
        frame->mutable_grav()->set_z(9.81f);
        frame->mutable_gyro();
        // The watch's sensor axes: the SDK turns (w, x, y, z) into the engine's (-y, -z, x, w).
        Kavu::Proto::Quat* quat = frame->mutable_quat();
        quat->set_w(_rotation.w);
        quat->set_x(_rotation.z);
        quat->set_y(-_rotation.x);
        quat->set_z(-_rotation.y);
        update.set_deltatime(
            static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count()));
        for (; _pendingTaps > 0; --_pendingTaps) update.add_gestures()->set_type(Kavu::Proto::Gesture::TAP);
        const std::string bytes = update.SerializeAsString();
        return {.notifications = {std::vector<std::uint8_t>(bytes.begin(), bytes.end())}};
    }

private:
    std::mutex _mutex;
    Quaternion _rotation = Quaternion::identity();
    int _pendingTaps = 0;
};
