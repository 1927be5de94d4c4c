/*
 * Flattens an Update into plain values that can be compared without the protobuf message. Assign
 * clears the old contents before filling in the new, so one object can take update after update.
 * Of the sensor frames only the last is kept, and of each touch only the first coordinate; the
 * other events are all kept in order. Equality compares floats by their bits, so a NaN equals
 * itself and 0.0 differs from -0.0.
 */
#include "sdk/client/protocol/UpdateContents.h"

#include <bit>
#include <cstdint>

#include "sdk/client/protocol/Proto.h"

namespace Kavu::Proto {

namespace {

bool SameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

bool SameVector(const UpdateContents::Vector& a, const UpdateContents::Vector& b) {
    for (int i = 0; i < 4; ++i)
        if (!SameBits(a.values[i], b.values[i])) return false;
    // An absent vector is filled from default values, so this flag alone tells it from one that
    // was sent as all zeros.
    return a.present == b.present;
}

bool SameTouch(const UpdateContents::Touch& a, const UpdateContents::Touch& b) {
    return a.eventType == b.eventType && a.hasCoords == b.hasCoords && SameBits(a.x, b.x) &&
           SameBits(a.y, b.y);
}

// The fourth slot is fixed at zero because SameVector compares four values, whatever the vector's
// kind.
UpdateContents::Vector From(bool present, const Vec3& v) {
    return {present, {v.x(), v.y(), v.z(), 0.0f}};
}

UpdateContents::Vector From(bool present, const Quat& q) {
    return {present, {q.w(), q.x(), q.y(), q.z()}};
}

}  // namespace

void UpdateContents::Clear() {
    hasFrame = false;
    // The comparison looks at lastFrame even when hasFrame is false, so a stale frame left here
    // would make two frameless contents differ.
    lastFrame = {};
    gestures.clear();
    touches.clear();
    buttons.clear();
    rotarySteps.clear();
    signals.clear();
}

void UpdateContents::Assign(const Update& update) {
    Clear();
    if (const int frames = update.sensorframes_size(); frames > 0) {
        // With three frames this reads index 2; the first two are dropped.
        const SensorFrame& f = update.sensorframes(frames - 1);
        hasFrame = true;
        // Reading an unset sub-message yields its default instance, so the values can be taken
        // without testing for presence first.
        lastFrame = {From(f.has_gyro(), f.gyro()), From(f.has_acc(), f.acc()), From(f.has_grav(), f.grav()),
                     From(f.has_quat(), f.quat())};
    }
    for (const Gesture& gesture : update.gestures()) gestures.push_back(gesture.type());
    for (const TouchEvent& touch : update.touchevents()) {
        // Guards coords(0), which needs at least one element, and keeps a touch without
        // coordinates distinct from one at (0, 0).
        const bool hasCoords = !touch.coords().empty();
        touches.push_back({touch.eventtype(), hasCoords, hasCoords ? touch.coords(0).x() : 0.0f,
                           hasCoords ? touch.coords(0).y() : 0.0f});
    }
    for (const ButtonEvent& button : update.buttonevents()) buttons.push_back(button.id());
    for (const RotaryEvent& rotary : update.rotaryevents()) rotarySteps.push_back(rotary.step());
    for (const int signal : update.signals()) signals.push_back(signal);
}

bool operator==(const UpdateContents& a, const UpdateContents& b) {
    const auto sameTouches = [&] {
        // The sizes must match before the loop, which indexes b by a's length.
        if (a.touches.size() != b.touches.size()) return false;
        for (std::size_t i = 0; i < a.touches.size(); ++i)
            if (!SameTouch(a.touches[i], b.touches[i])) return false;
        return true;
    };
    return a.hasFrame == b.hasFrame && SameVector(a.lastFrame.gyro, b.lastFrame.gyro) &&
           SameVector(a.lastFrame.acc, b.lastFrame.acc) && SameVector(a.lastFrame.grav, b.lastFrame.grav) &&
           SameVector(a.lastFrame.quat, b.lastFrame.quat) && a.gestures == b.gestures && sameTouches() &&
           a.buttons == b.buttons && a.rotarySteps == b.rotarySteps && a.signals == b.signals;
}

}  // namespace Kavu::Proto
