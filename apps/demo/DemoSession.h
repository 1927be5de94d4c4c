#pragma once

#include <optional>
#include <string>

#include "apps/demo/DemoDriver.h"
#include "apps/demo/DemoView.h"
#include "apps/demo/DemoWorld.h"
#include "engine/core/Engine.h"
#include "examples/watchvis/HapticsScene.h"
#include "examples/watchvis/SensorScene.h"
#include "examples/watchvis/WristScene.h"
#include "sdk/components/WatchManager.h"

// The demo's scene on a running engine: the watch manager looking for the watch, the example scenes, the
// view of what they show and the scripted person in front of them. One Step is one frame.
class DemoSession {
public:
    DemoSession(Engine& engine, DemoWorld& world, const std::string& watchName,
                std::optional<double> linkLossEverySeconds);

    // The scene's watch manager, looking for a watch whose name holds watchName.
    static WatchManager& CreateManager(const std::string& watchName);

    void Step();
    const DemoView& View() const { return _view; }
    DemoView& View() { return _view; }

private:
    Engine& _engine;
    // Built in this order, as the scene needs.
    WatchManager& _manager;
    const Kavu::Examples::SensorScene _sensors;
    const Kavu::Examples::HapticsScene _haptics;
    const Kavu::Examples::WristScene _wrist;
    DemoView _view;
    DemoDriver _driver;
};
