#include "sdk/client/WatchDecoder.h"

#include <algorithm>
#include <utility>

#include "engine/math/Vector2.h"
#include "sdk/client/KavuLogger.h"
#include "sdk/client/MotionInfo.h"
#include "sdk/client/MotionType.h"
#include "sdk/client/TouchType.h"

namespace Kavu {

using Interaction::MotionEventArgs;
using Interaction::MotionInfo;
using Interaction::MotionType;
using Interaction::TouchEventArgs;
using Interaction::TouchType;

namespace {

template <class Callback, class... Args>
void Raise(const Callback& callback, Args&&... args) {
    if (callback) callback(std::forward<Args>(args)...);
}

}  // namespace

bool Watch::Decoder::Select(Bytes data) {
    const auto parsed = _parser.Parse(data);
    const Proto::Update& update = *parsed;
    return std::none_of(update.signals().begin(), update.signals().end(),
                        [](int signal) { return signal == Proto::Update::DISCONNECT; });
}

void Watch::Decoder::Decode(Bytes data) {
    const auto parsed = _parser.Parse(data);
    const Proto::Update& update = *parsed;
    if (const int frames = update.sensorframes_size(); frames > 0)
        UpdateSensors(update.sensorframes(frames - 1));
    for (const Proto::Gesture& gesture : update.gestures())
        Raise(_watch.OnGesture, static_cast<Interaction::Gesture>(gesture.type()));
    for (const Proto::TouchEvent& touch : update.touchevents()) RaiseTouch(touch);
    for (const Proto::ButtonEvent& button : update.buttonevents())
        Raise(_watch.OnMotionEvent,
              MotionEventArgs(MotionType::Button, static_cast<MotionInfo>(button.id())));
    for (const Proto::RotaryEvent& rotary : update.rotaryevents())
        Raise(_watch.OnMotionEvent,
              MotionEventArgs(MotionType::Rotary,
                              rotary.step() > 0 ? MotionInfo::CounterClockwise : MotionInfo::Clockwise));
    for (const int signal : update.signals())
        if (signal == Proto::Update::DISCONNECT) _watch.Disconnect();
}

// A frame that lacks a vector is skipped whole, so that no value is overwritten with the library's zeros.
void Watch::Decoder::UpdateSensors(const Proto::SensorFrame& f) {
    if (!f.has_gyro() || !f.has_acc() || !f.has_grav() || !f.has_quat()) {
        Logger().Warning("Skipping a sensor frame that lacks a vector");
        return;
    }
    _watch._acceleration = Vector3(f.acc().y(), f.acc().z(), -f.acc().x());
    _watch._gravity = Vector3(f.grav().y(), f.grav().z(), -f.grav().x());
    _watch._angularVelocity = Vector3(-f.gyro().y(), -f.gyro().z(), f.gyro().x());
    _watch._orientation = Quaternion(-f.quat().y(), -f.quat().z(), f.quat().x(), f.quat().w());
    Raise(_watch.OnAccelerationUpdated, *_watch._acceleration);
    Raise(_watch.OnGravityUpdated, *_watch._gravity);
    Raise(_watch.OnAngularVelocityUpdated, *_watch._angularVelocity);
    Raise(_watch.OnOrientationUpdated, *_watch._orientation);
}

void Watch::Decoder::RaiseTouch(const Proto::TouchEvent& touch) {
    if (touch.coords().empty()) {
        Logger().Warning("Skipping a touch event without coordinates");
        return;
    }
    const Proto::Vec2& first = touch.coords(0);
    Raise(_watch.OnTouchEvent,
          TouchEventArgs(static_cast<TouchType>(touch.eventtype()), Vector2(first.x(), first.y())));
}

}  // namespace Kavu
