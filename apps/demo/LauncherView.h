#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "sdk/components/WatchManager.h"
#include "shell/apps/BalloonSpawner.h"
#include "shell/apps/Bubble.h"
#include "shell/scene/LauncherScene.h"
#include "sim/devices/SimulatedWatch.h"

// What the launcher shows the person in front of it: the menu's state and the open app, the hovered
// widget and every click, the lock prompt, the dialed number, the bubbles, the settings, the VR fade,
// and every vibration the watch received. It lives no longer than the scene's engine.
class LauncherView {
public:
    LauncherView(Engine& engine, const LauncherScene& scene, const WatchManager& manager,
                 const Kavu::Sim::SimulatedWatch& watch);

    // Before each frame, what the user did for it: a cause goes into the log before its effects.
    void NoteUserActions(const std::vector<std::string>& userActions);
    // After each frame.
    void Sample();

    // The whole view, one value per line.
    std::string Panel() const;
    // Every step the run went through, with its time, and the counts.
    std::string Summary() const;
    // Events not yet taken, one per line, each with its time.
    std::string TakeNewEvents();

    int Clicks() const { return _clicks; }
    int BubblesPopped() const { return _popped; }
    std::size_t Vibrations() const { return _vibrations; }

private:
    // The settings as shown, in hundredths: a change the text would not show is no change, and a frame
    // formats nothing.
    struct Settings {
        long animation = 0;
        long hapticStrength = 0;
        long volume = 0;
        bool vr = false;
        bool operator==(const Settings&) const = default;
    };

    struct State {
        bool connected = false;
        std::string menu;
        std::string hovered;
        std::string prompt;
        std::string dialed;
        Settings settings;
        std::string input;
        std::string fade;
        bool operator==(const State&) const = default;
    };

    State Read() const;
    static std::string SettingsText(const Settings& settings);
    // An event of the log; a step also goes into the summary.
    void Note(const std::string& text, bool step);
    void CountBubbles();
    void NoteVibrations();

    Engine& _engine;
    LauncherScene _scene;
    const WatchManager& _manager;
    const Kavu::Sim::SimulatedWatch& _watch;
    State _state;
    std::string _events;
    std::vector<std::string> _steps;
    int _clicks = 0;
    std::string _lastClick;
    int _popped = 0;
    int _alive = 0;
    std::vector<Ref<Bubble>> _poppedBubbles;
    Ref<BalloonSpawner> _spawner;
    std::size_t _vibrations = 0;
    std::string _lastVibration;
    float _fade = 0.0f;
};
