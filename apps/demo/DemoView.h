#pragma once

#include <deque>
#include <optional>
#include <string>

#include "apps/demo/DemoWorld.h"
#include "examples/watchvis/HapticsScene.h"
#include "examples/watchvis/SensorScene.h"
#include "examples/watchvis/WristScene.h"
#include "sdk/components/WatchManager.h"

// What the demo shows: the example scene's texts and markers, the events the watch manager raised, the
// haptic commands the simulated watch received, and the wrist tracker's pose.
class DemoView {
public:
    DemoView(WatchManager& manager, const Kavu::Examples::SensorScene& sensors,
             const Kavu::Examples::HapticsScene& haptics, const Kavu::Examples::WristScene& wrist,
             const DemoWorld& world);

    // After each frame: keeps the watch's latest values and when they last changed, so that the view can
    // still show them once the watch is gone.
    void Sample();

    // The whole view, one value per line, with units.
    std::string Panel() const;
    // The counts of the run, and when nothing connected, what was there to connect to.
    std::string Summary(int notificationsSent) const;
    // Events not yet taken, one per line, each with its time.
    std::string TakeNewEvents();

    int Gestures() const { return _gestures; }
    int TouchEvents() const { return _touches; }
    int MotionEvents() const { return _motions; }
    int Connects() const { return _connects; }
    int Disconnects() const { return _disconnects; }
    float LastDisconnectTime() const { return _lastDisconnect; }

private:
    struct Values {
        Vector3 acceleration;
        Vector3 angularVelocity;
        Quaternion orientation;
        bool operator==(const Values&) const = default;
    };

    void Note(std::string line);

    WatchManager& _manager;
    Kavu::Examples::SensorScene _sensors;
    Kavu::Examples::HapticsScene _haptics;
    Kavu::Examples::WristScene _wrist;
    const DemoWorld& _world;
    std::deque<std::string> _recent;
    std::string _unseen;
    int _gestures = 0, _touches = 0, _motions = 0, _connects = 0, _disconnects = 0;
    float _lastDisconnect = -1.0f;
    std::optional<Values> _lastValues;
    float _lastValuesAt = 0.0f;
};
