/*
 * Builds one serialised Update for each step. The constructor hands the scenario's turns to the
 * motion model; Step then fills a sensor frame from that model, adds the events that fall in the
 * span and returns the bytes as one notification. Link loss and hang-up travel as flags of the
 * SourceStep instead. The cursor into the sorted events only moves forward, so spans must be asked
 * for in time order.
 */
#include "sim/scenario/ScenarioSource.h"

#include <string>

namespace Kavu::Sim {

namespace {

using Kind = ScenarioEvent::Kind;

void AddTouch(Proto::Update& update, Proto::TouchEvent::TouchEventType type, const ScenarioEvent& event) {
    Proto::TouchEvent& touch = *update.add_touchevents();
    touch.set_eventtype(type);
    // Begin, move and end all use pointer 0, so a scenario has a single finger.
    touch.add_pointerids(0);
    Proto::Vec2& coords = *touch.add_coords();
    coords.set_x(event.x);
    coords.set_y(event.y);
}

// Adds the event to the Update, or marks what it asks of the watch.
void Apply(const ScenarioEvent& event, Proto::Update& update, SourceStep& step) {
    switch (event.kind) {
        case Kind::Tap:
            update.add_gestures()->set_type(Proto::Gesture::TAP);
            break;
        case Kind::Clench:
            update.add_gestures()->set_type(Proto::Gesture::CLENCH);
            break;
        case Kind::TouchBegin:
            AddTouch(update, Proto::TouchEvent::BEGIN, event);
            break;
        case Kind::TouchMove:
            AddTouch(update, Proto::TouchEvent::MOVE, event);
            break;
        case Kind::TouchEnd:
            AddTouch(update, Proto::TouchEvent::END, event);
            break;
        case Kind::Rotary:
            update.add_rotaryevents()->set_step(event.value);
            break;
        case Kind::Button:
            update.add_buttonevents()->set_id(event.value);
            break;
        case Kind::Signal:
            update.add_signals(static_cast<Proto::Update::Signal>(event.value));
            break;
        case Kind::LinkLoss:
            step.loseLink = true;
            break;
        case Kind::HangUp:
            step.hangUp = true;
            break;
        case Kind::Turn:
            // Already part of the motion model.
            break;
    }
}

}  // namespace

ScenarioSource::ScenarioSource(Scenario scenario, MotionConfig motion)
    : _scenario(std::move(scenario)), _motion(motion) {
    // All turns are added before the first step, so Step has nothing left to do when it reaches
    // one.
    for (const ScenarioEvent& event : _scenario.Events())
        if (event.kind == Kind::Turn) _motion.AddTurn(event.at, event.degrees, event.duration);
}

SourceStep ScenarioSource::Step(std::chrono::microseconds from, std::chrono::microseconds to) {
    // Cut to whole milliseconds: a span of 16,667 microseconds gives 16.
    const auto millis =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count());
    // Cleared, not rebuilt: the message keeps its parts and the bytes their room from tick to tick.
    _update.Clear();
    _motion.FillFrame(*_update.add_sensorframes(), to, millis);
    _update.set_deltatime(millis);
    SourceStep step;
    const auto& events = _scenario.Events();
    // An event at exactly to is sent now and one at exactly from is passed over, so adjoining
    // spans never send an event twice.
    for (; _next < events.size() && events[_next].at <= to; ++_next)
        if (events[_next].at > from) Apply(events[_next], _update, step);
    _update.SerializeToString(&_bytes);
    // The payload is a copy, which leaves _bytes free to be overwritten by the next step.
    step.notifications.emplace_back(_bytes.begin(), _bytes.end());
    return step;
}

}  // namespace Kavu::Sim
