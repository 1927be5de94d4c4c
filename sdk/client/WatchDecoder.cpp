/*
 * Decodes watch notifications and judges candidates. Both entry points borrow the reusable
 * contents and fill them through Read; Select then only looks for a disconnect signal, while
 * Decode stores the sensor values in the watch and raises its callbacks in a fixed order: sensors,
 * gestures, touches, buttons, rotary steps, and a disconnect last. Callbacks run inside Decode and
 * may cause another decode, which the lending of the contents allows for.
 */
#include "sdk/client/WatchDecoder.h"

#include <algorithm>
#include <utility>

#include "engine/math/Vector2.h"
#include "sdk/client/KavuLogger.h"
#include "sdk/client/MotionInfo.h"
#include "sdk/client/MotionType.h"
#include "sdk/client/TouchType.h"
#include "sdk/client/protocol/UpdateReader.h"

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

// Gives the decoder's contents back when the notification is done, unless a nested one did already.
class LentContents {
public:
    // Moving from home leaves it null, which is how a nested notification knows to make contents
    // of its own.
    explicit LentContents(std::unique_ptr<Proto::UpdateContents>& home)
        : _home(home), _contents(home ? std::move(home) : std::make_unique<Proto::UpdateContents>()) {}
    LentContents(const LentContents&) = delete;
    LentContents& operator=(const LentContents&) = delete;
    ~LentContents() {
        // After a nested decode home already holds the nested contents, and the outer ones are
        // freed with this object.
        if (!_home) _home = std::move(_contents);
    }
    Proto::UpdateContents& operator*() const { return *_contents; }

private:
    std::unique_ptr<Proto::UpdateContents>& _home;
    std::unique_ptr<Proto::UpdateContents> _contents;
};

}  // namespace

void Watch::Decoder::Read(Bytes data, Proto::UpdateContents& contents) {
    // When the direct reader answers false, the library parses the same bytes from the start.
    if (Proto::UpdateReader::Read(data, contents)) return;
    const auto parsed = _parser.Parse(data);
    contents.Assign(*parsed);
}

bool Watch::Decoder::Select(Bytes data) {
    const LentContents contents(_contents);
    Read(data, *contents);
    return std::ranges::none_of((*contents).signals,
                                [](int signal) { return signal == Proto::Update::DISCONNECT; });
}

void Watch::Decoder::Decode(Bytes data) {
    const LentContents lent(_contents);
    const Proto::UpdateContents& contents = *lent;
    Read(data, *lent);
    if (contents.hasFrame) UpdateSensors(contents.lastFrame);
    for (const int gesture : contents.gestures)
        Raise(_watch.OnGesture, static_cast<Interaction::Gesture>(gesture));
    for (const Proto::UpdateContents::Touch& touch : contents.touches) RaiseTouch(touch);
    for (const int button : contents.buttons)
        Raise(_watch.OnMotionEvent, MotionEventArgs(MotionType::Button, static_cast<MotionInfo>(button)));
    for (const int step : contents.rotarySteps)
        Raise(_watch.OnMotionEvent,
              MotionEventArgs(MotionType::Rotary,
                              step > 0 ? MotionInfo::CounterClockwise : MotionInfo::Clockwise));
    // Last, so that the events sent along with the signal are still delivered.
    for (const int signal : contents.signals)
        if (signal == Proto::Update::DISCONNECT) _watch.Disconnect();
}

// A frame that lacks a vector is skipped whole, so that no value is overwritten with the library's zeros.
void Watch::Decoder::UpdateSensors(const Proto::UpdateContents::Frame& f) {
    if (!f.gyro.present || !f.acc.present || !f.grav.present || !f.quat.present) {
        Logger().Warning("Skipping a sensor frame that lacks a vector");
        return;
    }
    const float* acc = f.acc.values;
    const float* grav = f.grav.values;
    const float* gyro = f.gyro.values;
    const float* quat = f.quat.values;  // w, x, y, z
    // The engine vector is (y, z, -x) of the watch's: (1, 2, 3) becomes (2, 3, -1).
    _watch._acceleration = Vector3(acc[1], acc[2], -acc[0]);
    _watch._gravity = Vector3(grav[1], grav[2], -grav[0]);
    // That mapping mirrors the axes, which reverses the sense of rotation, so the rotational
    // values take the opposite signs: (1, 2, 3) becomes (-2, -3, 1). The quaternion's vector part
    // follows the same rule.
    _watch._angularVelocity = Vector3(-gyro[1], -gyro[2], gyro[0]);
    _watch._orientation = Quaternion(-quat[2], -quat[3], quat[1], quat[0]);
    // All four values are stored before the first callback, so a callback that reads the others
    // gets the same frame.
    Raise(_watch.OnAccelerationUpdated, *_watch._acceleration);
    Raise(_watch.OnGravityUpdated, *_watch._gravity);
    Raise(_watch.OnAngularVelocityUpdated, *_watch._angularVelocity);
    Raise(_watch.OnOrientationUpdated, *_watch._orientation);
}

void Watch::Decoder::RaiseTouch(const Proto::UpdateContents::Touch& touch) {
    if (!touch.hasCoords) {
        Logger().Warning("Skipping a touch event without coordinates");
        return;
    }
    Raise(_watch.OnTouchEvent,
          TouchEventArgs(static_cast<TouchType>(touch.eventType), Vector2(touch.x, touch.y)));
}

}  // namespace Kavu
