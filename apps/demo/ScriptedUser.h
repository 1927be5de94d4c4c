#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "apps/demo/UserScript.h"
#include "apps/demo/UserWatchSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "shell/apps/Bubble.h"
#include "shell/scene/LauncherScene.h"
#include "sim/devices/SimulatedWatch.h"

// The person wearing the headset and the watch, playing a script: turns the wrist (or the head, when
// the gaze is the ray) so that the ray rests on a widget, taps with the watch, turns the palm up,
// pinches and presses the tap key. It knows the launcher's scene; the watch knows none.
//
// The script's clock is the engine's, but a frame moves it by kLongestStep at most: in real time a
// frame that stalls (the start, the first picture, a busy machine) delays the script instead of
// crowding its steps into one frame, before the watch could connect or report the palm's turn.
class ScriptedUser {
public:
    static constexpr float kLongestStep = 0.25f;

    // Throws std::invalid_argument, naming the line and the closest widget names, when the script aims
    // at a name no widget of the scene has.
    ScriptedUser(Engine& engine, const LauncherScene& scene, UserWatchSource& wrist,
                 Kavu::Sim::SimulatedWatch& watch, UserScript script);

    // What aim and slide take besides "bubble": the names of the scene's widgets, shown or not, each once,
    // in the scene's order.
    static std::vector<std::string> WidgetNames(const Engine& engine);

    // Before every frame: performs the actions that are due and keeps the ray on its target.
    void Drive();
    // One action now, whatever the script says; what a person at the terminal does.
    void Perform(const UserScript::Action& action);
    // An action that names no widget, now; described: how the log tells it, when not as the script
    // would write it (a mouse click that presses the tap key).
    void PerformNow(UserScript::Action::Kind kind, std::string described = {});
    // A person takes over: the script stops, and the ray moves to the next (or previous) widget that is
    // shown, in the scene's order.
    void TakeOver() {
        _next = _script.Actions().size();
        _takenOver = true;
    }
    void AimAtNextWidget(int direction);
    // A person's key, at the terminal or in the window; takes over. Tab and Backspace aim at the next or
    // previous widget, Space taps the watch, u and d turn the palm up and down.
    void TakeKey(char key);
    // The person aims the ray some other way: from now on it is left where they put it, and the wrist
    // rests.
    void StopAiming() { _target.clear(); }
    // The actions performed since the last call, in their text form.
    std::vector<std::string> TakeDone();
    // Every action of the script performed, none left out for a person.
    bool Finished() const { return !_takenOver && _next >= _script.Actions().size(); }
    bool TakenOver() const { return _takenOver; }
    // The widget the user last aimed at; empty after a palm-up turn or before the first aim.
    const std::string& AimedAt() const { return _target; }

private:
    void CheckTargets() const;
    // The ray's source object now: the watch ray, or the gaze ray when the gaze is the input.
    bool GazeIsTheRay() const;
    void Aim();
    // Null when no bubble is left.
    Vector3 RaySource() const;
    bool InSight(const Bubble& bubble) const;
    Bubble* NearestBubble() const;

    Engine& _engine;
    LauncherScene _scene;
    UserWatchSource& _wrist;
    Kavu::Sim::SimulatedWatch& _watch;
    const UserScript _script;
    // Engine time the script's clock did not take from stalled frames; 0 while no frame stalled.
    float _lag = 0.0f;
    int _lagFrame = 0;
    std::size_t _next = 0;
    bool _takenOver = false;
    std::string _target;
    float _fraction = 0.5f;
    bool _slide = false;
    bool _palmUp = false;
    Ref<Bubble> _bubble;
    bool _pinching = false;
    std::vector<std::string> _done;
};
