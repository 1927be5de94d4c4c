#pragma once

#include <cstdint>
#include <vector>

#include "sdk/client/protocol/MessageCodec.h"
#include "sdk/client/protocol/Proto.h"

// The serialized Update of a typical notification: one sensor frame, every field set, and one tap, so that
// each notification shows in the tap count.
inline std::vector<std::uint8_t> TypicalUpdate() {
    Kavu::Proto::Update update;
    auto* frame = update.add_sensorframes();
    auto set = [](Kavu::Proto::Vec3* v, float x, float y, float z) {
        v->set_x(x);
        v->set_y(y);
        v->set_z(z);
    };
    set(frame->mutable_gyro(), 0.011f, -0.023f, 0.004f);
    set(frame->mutable_acc(), 0.31f, 9.72f, -0.42f);
    set(frame->mutable_grav(), 0.29f, 9.78f, -0.40f);
    auto* quat = frame->mutable_quat();
    quat->set_w(0.97f);
    quat->set_x(0.12f);
    quat->set_y(-0.2f);
    quat->set_z(0.05f);
    frame->set_deltatime(20);
    update.add_gestures()->set_type(Kavu::Proto::Gesture::TAP);
    return Kavu::Proto::Serialize(update);
}
