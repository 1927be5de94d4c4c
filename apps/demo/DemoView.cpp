/*
 * Gathers what happens in the demo and words it as text. Handlers added in the constructor count
 * the manager's events and pass a line for each to Note, which files it both for the panel and for
 * TakeNewEvents. Sample, called after each frame, remembers the sensor values for the time after a
 * disconnection. Panel and Summary only read: they combine this stored state with the scene's
 * texts, the manager and the simulated world as they are at the call.
 */
#include "apps/demo/DemoView.h"

#include <cstdio>
#include <sstream>

#include "apps/demo/CountText.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Color.h"
#include "engine/render/Renderer.h"

using namespace Kavu::Examples;
using Kavu::Interaction::MotionEventArgs;
using Kavu::Interaction::MotionType;
using Kavu::Interaction::TouchEventArgs;

namespace {

// Bounds the panel's list only; events pushed out of it still reach TakeNewEvents.
constexpr std::size_t kRecentEvents = 8;

// A text the scene does not have shows as "-", so the panel keeps its layout.
std::string TextOf(const Ref<Text>& text) {
    return text ? text->Content() : "-";
}

// snprintf cuts a result longer than 31 characters instead of writing past the buffer; with 4
// decimals that takes more than 25 digits before the point.
std::string Fixed(float value, int decimals = 4) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(value));
    return buffer;
}

std::string Triple(Vector3 v, int decimals = 4) {
    return "(" + Fixed(v.x, decimals) + ", " + Fixed(v.y, decimals) + ", " + Fixed(v.z, decimals) + ")";
}

std::string Describe(Kavu::Interaction::Gesture gesture) {
    switch (gesture) {
        case Kavu::Interaction::Gesture::Tap:
            return "Tap";
        case Kavu::Interaction::Gesture::Clench:
            return "Clench";
        default:
            // A gesture without a name here still shows, by its number.
            return "gesture " + std::to_string(static_cast<int>(gesture));
    }
}

std::string Describe(const TouchEventArgs& e) {
    static const char* const names[] = {"None", "On", "Off", "Move", "Cancel"};
    const int type = static_cast<int>(e.type);
    // The enum's numeric value is the index, so the names must stay in the enum's order. A value
    // outside the table is shown as its number.
    const std::string name = type >= 0 && type < 5 ? names[type] : std::to_string(type);
    return "Touch " + name + " at (" + Fixed(e.coords.x, 1) + ", " + Fixed(e.coords.y, 1) + ")";
}

std::string Describe(const MotionEventArgs& e) {
    // For a button, info is the button's number; for every other type it is read as a direction of
    // rotation.
    if (e.type == MotionType::Button) return "Button " + std::to_string(static_cast<int>(e.info));
    if (e.info == Kavu::Interaction::MotionInfo::Clockwise) return "Rotary clockwise";
    if (e.info == Kavu::Interaction::MotionInfo::CounterClockwise) return "Rotary counter-clockwise";
    return "Rotary " + std::to_string(static_cast<int>(e.info));
}

std::string Describe(const Kavu::Sim::ReceivedInput& input) {
    // Input with no decoded message has nothing further to show, and the message must not be
    // dereferenced.
    if (!input.message) return "unreadable bytes";
    const auto& haptic = input.message->hapticevent();
    if (haptic.type() == Kavu::Proto::HapticEvent::CANCEL) return "CANCEL";
    return "ONESHOT " + Fixed(haptic.intensity(), 2) + " for " + std::to_string(haptic.length()) + " ms";
}

}  // namespace

DemoView::DemoView(WatchManager& manager, const SensorScene& sensors, const HapticsScene& haptics,
                   const WristScene& wrist, const DemoWorld& world)
    : _manager(manager), _sensors(sensors), _haptics(haptics), _wrist(wrist), _world(world) {
    // The handlers capture this and are not removed here, so the view has to stay at its address
    // for as long as the manager can raise events.
    manager.m_GestureEvent->Add([this](Kavu::Interaction::Gesture g) {
        ++_gestures;
        Note(Describe(g));
    });
    manager.m_TouchEvent->Add([this](TouchEventArgs e) {
        ++_touches;
        Note(Describe(e));
    });
    manager.m_MotionEvent->Add([this](MotionEventArgs e) {
        ++_motions;
        Note(Describe(e));
    });
    manager.m_ConnectEvent->Add([this] {
        ++_connects;
        Note("Connected");
    });
    manager.m_DisconnectEvent->Add([this] {
        ++_disconnects;
        // Stays at -1 until the first disconnection, which tells "never" from one at time 0.
        _lastDisconnect = Time::time();
        Note("Disconnected");
    });
    // Timeouts are listed as events but not counted, so Summary does not mention them.
    manager.m_TimeoutEvent->Add([this] { Note("Connection timed out"); });
}

void DemoView::Note(std::string line) {
    line = "[" + Fixed(Time::time(), 2) + " s] " + line;
    // Copied here before the line is moved into _recent below. This buffer has no limit and grows
    // until TakeNewEvents is called.
    _unseen += line + "\n";
    _recent.push_back(std::move(line));
    if (_recent.size() > kRecentEvents) _recent.pop_front();
}

void DemoView::Sample() {
    // Leaving early while disconnected is what preserves the last values for the panel.
    if (!_manager.IsConnected()) return;
    const Values values{_manager.Acceleration(), _manager.AngularVelocity(), _manager.Orientation()};
    // Unchanged values do not move the time: if the same readings arrive from 10 s to 12 s, the
    // panel later says 10.
    if (_lastValues == values) return;
    _lastValues = values;
    _lastValuesAt = Time::time();
}

std::string DemoView::TakeNewEvents() {
    // Emptied as it is returned, so each event is handed out once.
    return std::exchange(_unseen, {});
}

std::string DemoView::Panel() const {
    std::ostringstream out;
    out << "Kavu demo: simulated headset and watch                      time " << Fixed(Time::time(), 1)
        << " s\n\n";
    out << "Connection        " << TextOf(_sensors.connectionText) << "\n";
    // Here and below, a part the scene lacks is left out with its whole line.
    if (_sensors.accelerometer)
        out << "Acceleration      x " << TextOf(_sensors.accelerometer->textX) << "   y "
            << TextOf(_sensors.accelerometer->textY) << "   z " << TextOf(_sensors.accelerometer->textZ)
            << "   m/s²\n";
    if (_sensors.gyroscope)
        out << "Angular velocity  x " << TextOf(_sensors.gyroscope->textX) << "   y "
            << TextOf(_sensors.gyroscope->textY) << "   z " << TextOf(_sensors.gyroscope->textZ)
            << "   rad/s\n";
    if (_sensors.orientation)
        out << "Orientation       x " << TextOf(_sensors.orientation->valueX) << "   y "
            << TextOf(_sensors.orientation->valueY) << "   z " << TextOf(_sensors.orientation->valueZ)
            << "   w " << TextOf(_sensors.orientation->valueW) << "   (unit quaternion)\n";
    // Shown only once the watch is gone and at least one sample was kept; while connected, the
    // lines above are live.
    if (!_manager.IsConnected() && _lastValues) {
        const Quaternion& q = _lastValues->orientation;
        out << "Last values seen  at " << Fixed(_lastValuesAt, 2) << " s: acceleration "
            << Triple(_lastValues->acceleration) << " m/s², angular velocity "
            << Triple(_lastValues->angularVelocity) << " rad/s, orientation (" << Fixed(q.x) << ", "
            << Fixed(q.y) << ", " << Fixed(q.z) << ", " << Fixed(q.w) << ")\n";
    }
    if (_sensors.touch)
        out << "Touch             " << (_manager.IsTouching() ? "touching" : "not touching") << " at "
            << TextOf(_sensors.touch->textW) << " of the width, " << TextOf(_sensors.touch->textH)
            << " of the height\n";
    if (_sensors.dial) out << "Dial              " << TextOf(_sensors.dial->dialText) << " steps\n";
    if (_sensors.taps) {
        // The flash is recognised by the marker's colour alone, so it shows only if the panel is
        // made while the marker is exactly black.
        const bool flashing = _sensors.taps->tapThingRenderer &&
                              _sensors.taps->tapThingRenderer->GetMaterial().GetColor() == Color::black();
        out << "Taps              " << TextOf(_sensors.taps->tapCountText) << (flashing ? "   * flash *" : "")
            << "\n";
    }
    if (_haptics.haptics) {
        out << "Haptics by gaze   under gaze intensity " << TextOf(_haptics.haptics->cursorPowerText)
            << " for " << TextOf(_haptics.haptics->cursorLengthText) << " ms   last pulse intensity "
            << TextOf(_haptics.haptics->powerText) << " for " << TextOf(_haptics.haptics->lengthText)
            << " ms\n";
    }
    const auto inputs = _world.Watch().ReceivedInputs();
    out << "Watch received    "
        << CountText(static_cast<int>(_world.Watch().InputsReceived()), "haptic command", "haptic commands");
    // back() needs a non-empty list, so before the first command the line ends at "0 haptic
    // commands".
    if (!inputs.empty()) out << ", last: " << Describe(inputs.back());
    out << "\n";
    if (_wrist.tracker) {
        const Transform& posed = _wrist.tracker->GetTransform();
        const Vector3 p = posed.Position();
        const Quaternion q = posed.Rotation();
        out << "Wrist tracker     "
            << (_wrist.tracker->IsCalibrated() ? "calibrated" : "waiting for calibration") << "   wrist at "
            << Triple(p, 3) << " m  rotation (" << Fixed(q.x, 3) << ", " << Fixed(q.y, 3) << ", "
            << Fixed(q.z, 3) << ", " << Fixed(q.w, 3) << ")\n";
    }
    out << "\nRecent events\n";
    // Oldest first, as Note appends at the back and drops from the front.
    for (const std::string& line : _recent) out << "  " << line << "\n";
    return out.str();
}

// The number of notifications is passed in, as the view does not count them.
std::string DemoView::Summary(int notificationsSent) const {
    std::string summary = CountText(_connects, "connection", "connections") + ", " +
                          CountText(_disconnects, "disconnection", "disconnections") + ", " +
                          CountText(_gestures, "gesture", "gestures") + ", " +
                          CountText(_touches, "touch event", "touch events") + ", " +
                          CountText(_motions, "rotary/button event", "rotary/button events") + ", " +
                          CountText(notificationsSent, "notification", "notifications") +
                          " sent by the watch.\n";
    // One connection is enough to end here; the advertised names help only when the wanted name
    // matched nothing.
    if (_connects > 0) return summary;
    summary += "No device matched \"" + _manager.watchName + "\". The devices advertising were:";
    for (const std::string& name : _world.AdvertisedNames()) summary += " \"" + name + "\"";
    return summary + ".\n";
}
