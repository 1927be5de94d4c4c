#pragma once

#include <optional>
#include <string>
#include <vector>

#include "apps/demo/LauncherView.h"
#include "apps/demo/ScriptedUser.h"
#include "apps/demo/UserScript.h"
#include "apps/demo/UserWatchSource.h"
#include "apps/demo/WatchReconnector.h"
#include "engine/core/Engine.h"
#include "sdk/components/WatchManager.h"
#include "shell/scene/LauncherScene.h"
#include "sim/devices/SimulatedWatch.h"

// The launcher on a running engine: the watch manager looking for the watch, the launcher's scene,
// locked as the headset starts, the user playing its script, the view of what the launcher shows, and
// the person keeping the watch connected (losing the link every so often if asked to).
// One Step is one frame.
class LauncherSession {
public:
    LauncherSession(Engine& engine, Kavu::Sim::SimulatedWatch& watch, UserWatchSource& wrist,
                    const std::string& watchName, UserScript script,
                    std::optional<double> linkLossEverySeconds = std::nullopt);

    // The names a user script's aim and slide take, from a launcher built on an engine of its own.
    static std::vector<std::string> WidgetNames();

    void Step();
    const LauncherScene& Scene() const { return _scene; }
    WatchManager& Manager() { return _manager; }
    ScriptedUser& User() { return _user; }
    LauncherView& View() { return _view; }

private:
    Engine& _engine;
    WatchManager& _manager;
    const LauncherScene _scene;
    ScriptedUser _user;
    LauncherView _view;
    WatchReconnector _reconnector;
};
