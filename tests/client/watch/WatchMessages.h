#pragma once

#include <initializer_list>
#include <utility>

#include "sdk/client/protocol/Proto.h"

// Builders for the parts of an Update the tests send; values are raw, in the watch's sensor axes.
struct RawVec3 {
    float x, y, z;
};
struct RawQuat {
    float w, x, y, z;
};

// Every vector of a sensor frame; any of them may be left out.
struct RawFrame {
    RawVec3 acc, grav, gyro;
    RawQuat quat;
};

inline void Set(Kavu::Proto::Vec3* v, RawVec3 raw) {
    v->set_x(raw.x);
    v->set_y(raw.y);
    v->set_z(raw.z);
}

inline Kavu::Proto::SensorFrame* AddFrame(Kavu::Proto::Update& update, const RawFrame& f) {
    Kavu::Proto::SensorFrame* frame = update.add_sensorframes();
    Set(frame->mutable_acc(), f.acc);
    Set(frame->mutable_grav(), f.grav);
    Set(frame->mutable_gyro(), f.gyro);
    Kavu::Proto::Quat* quat = frame->mutable_quat();
    quat->set_w(f.quat.w);
    quat->set_x(f.quat.x);
    quat->set_y(f.quat.y);
    quat->set_z(f.quat.z);
    return frame;
}

inline void AddGesture(Kavu::Proto::Update& update, int type) {
    update.add_gestures()->set_type(static_cast<Kavu::Proto::Gesture_GestureType>(type));
}

inline void AddTouch(Kavu::Proto::Update& update, int type,
                     std::initializer_list<std::pair<float, float>> coords) {
    Kavu::Proto::TouchEvent* touch = update.add_touchevents();
    touch->set_eventtype(static_cast<Kavu::Proto::TouchEvent_TouchEventType>(type));
    for (const auto& [x, y] : coords) {
        Kavu::Proto::Vec2* c = touch->add_coords();
        c->set_x(x);
        c->set_y(y);
        touch->add_pointerids(static_cast<int>(touch->pointerids_size()));
    }
}

inline void AddButton(Kavu::Proto::Update& update, int id) {
    update.add_buttonevents()->set_id(id);
}

inline void AddRotary(Kavu::Proto::Update& update, int step) {
    update.add_rotaryevents()->set_step(step);
}

inline void AddSignal(Kavu::Proto::Update& update, int signal) {
    update.add_signals(static_cast<Kavu::Proto::Update_Signal>(signal));
}

// Distinct values in every component, so that a swapped or unnegated axis shows.
inline constexpr RawFrame kDistinctFrame{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {0.5f, 0.1f, 0.2f, 0.3f}};
