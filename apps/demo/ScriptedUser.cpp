/*
 * Plays a script's actions and keeps the ray on the chosen target. Drive, run before each frame,
 * ends the previous pinch, advances the script's clock, performs the actions that are due and then
 * aims. Aim actions and palm turns only set state in Perform; Aim turns that state into a wrist or
 * head pose on every frame, so a drifting bubble is followed. Keys go through the same Perform
 * once TakeOver has stopped the script, and _done collects what was performed until TakeDone hands
 * it over.
 */
#include "apps/demo/ScriptedUser.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <utility>

#include "apps/demo/ClosestNames.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/xr/HandTracking.h"
#include "shell/input/Clickable.h"
#include "shell/input/RaycastManager.h"
#include "util/QuotedText.h"

namespace {

using Kind = UserScript::Action::Kind;

// Palm up, the watch face turns to the sky and so does its ray, away from every widget.
const Quaternion kPalmUp = Quaternion::Euler(-60.0f, 0.0f, 180.0f);
// Turned back with nothing to aim at, the arm rests and the ray points at the floor.
const Quaternion kResting = Quaternion::Euler(45.0f, 0.0f, 0.0f);

}  // namespace

ScriptedUser::ScriptedUser(Engine& engine, const LauncherScene& scene, UserWatchSource& wrist,
                           Kavu::Sim::SimulatedWatch& watch, UserScript script)
    : _engine(engine), _scene(scene), _wrist(wrist), _watch(watch), _script(std::move(script)) {
    // Checked up front, so a misspelled name fails before the first frame and not in the middle of
    // a run.
    CheckTargets();
}

std::vector<std::string> ScriptedUser::WidgetNames(const Engine& engine) {
    std::vector<std::string> names;
    for (SceneObject* object : engine.Objects())
        if (object->GetComponent<Clickable>() && !object->GetComponent<Bubble>() &&
            std::find(names.begin(), names.end(), object->Name()) == names.end())
            names.push_back(object->Name());
    return names;
}

void ScriptedUser::CheckTargets() const {
    const std::vector<std::string> names = WidgetNames(_engine);
    for (const UserScript::Action& action : _script.Actions()) {
        // An empty target belongs to actions that aim at nothing, and "bubble" is resolved while
        // aiming, since bubbles come and go.
        if (action.target.empty() || action.target == "bubble" ||
            std::find(names.begin(), names.end(), action.target) != names.end())
            continue;
        std::string closest;
        for (const std::string& name : ClosestNames::To(action.target, names))
            closest += (closest.empty() ? "\"" : ", \"") + name + "\"";
        throw std::invalid_argument(_script.Where(action) + ": no widget is named " +
                                    Kavu::Util::QuotedText(action.target) + "; the closest names are " +
                                    closest + " (kavu_demo --list-widgets lists them all)");
    }
}

void ScriptedUser::Drive() {
    // A pinch lasts from one Drive to the next. It is released before the due actions run, so a
    // new pinch performed below is not cancelled at once.
    if (_pinching) {
        HandTracking::SetPinching(Handedness::Left, false);
        _pinching = false;
    }
    // The frame count guards against adding the same stall twice if Drive runs again within one
    // frame.
    if (Time::frameCount() != _lagFrame) {
        _lagFrame = Time::frameCount();
        // A frame of 0.9 s adds 0.65 to the lag, so the script's clock moves by 0.25 s. Frames
        // within the limit add nothing.
        _lag += std::max(Time::deltaTime() - kLongestStep, 0.0f);
    }
    const float now = Time::time() - _lag;
    const auto& actions = _script.Actions();
    // Stops at the first action that is not yet due, so the actions must be in time order; several
    // due at once are performed in that order in this frame.
    for (; _next < actions.size() && actions[_next].at <= now; ++_next) Perform(actions[_next]);
    Aim();
}

void ScriptedUser::Perform(const UserScript::Action& action) {
    _done.push_back(UserScript::Describe(action));
    switch (action.kind) {
        case Kind::Aim:
        case Kind::Slide:
            _target = action.target;
            _slide = action.kind == Kind::Slide;
            _fraction = action.fraction;
            // Drops the bubble followed so far, so that Aim picks one afresh.
            _bubble = nullptr;
            _palmUp = false;
            break;
        case Kind::Tap:
            _wrist.Tap();
            break;
        case Kind::PalmUp:
            _palmUp = true;
            // Forgetting the target means that turning the palm down again brings the arm to rest,
            // not back to the old widget.
            _target.clear();
            break;
        case Kind::PalmDown:
            _palmUp = false;
            break;
        case Kind::Pinch:
            // The next Drive withdraws only the pinch; the hand stays tracked.
            HandTracking::SetTracked(Handedness::Left, true);
            HandTracking::SetPinching(Handedness::Left, true);
            _pinching = true;
            break;
        case Kind::Key:
            if (_scene.keyboardTap) Input::PressKey(_scene.keyboardTap->tapKey);
            break;
        case Kind::LinkLoss:
            _watch.LoseLink();
            break;
    }
}

std::vector<std::string> ScriptedUser::TakeDone() {
    return std::exchange(_done, {});
}

void ScriptedUser::AimAtNextWidget(int direction) {
    std::vector<std::string> shown;
    for (SceneObject* object : _engine.Objects())
        if (object->GetComponent<Clickable>() && !object->GetComponent<Bubble>() &&
            object->ActiveInHierarchy())
            shown.push_back(object->Name());
    if (shown.empty()) return;
    const auto current = std::find(shown.begin(), shown.end(), _target);
    const auto count = static_cast<std::ptrdiff_t>(shown.size());
    // A target that is not among the shown widgets starts at the first one, whichever the
    // direction.
    const std::ptrdiff_t index = current == shown.end() ? 0 : current - shown.begin() + direction;
    // C++ keeps the sign in a remainder, so count is added before the second modulo: stepping back
    // from the first of five widgets gives -1, then 4, the last one.
    Perform({.at = Time::time(),
             .kind = Kind::Aim,
             .target = shown[static_cast<std::size_t>((index % count + count) % count)]});
}

void ScriptedUser::PerformNow(Kind kind, std::string described) {
    UserScript::Action action;
    action.at = Time::time();
    action.kind = kind;
    Perform(action);
    // Perform has just appended one entry, so back() is the text of this very action.
    if (!described.empty()) _done.back() = std::move(described);
}

void ScriptedUser::TakeKey(char key) {
    // Any key takes over, even one without a meaning below.
    TakeOver();
    switch (key) {
        case '\t':
            AimAtNextWidget(1);
            break;
        // Terminals differ in whether Backspace sends 127 or 8, so both are accepted.
        case 127:
        case '\b':
            AimAtNextWidget(-1);
            break;
        case ' ':
            PerformNow(Kind::Tap);
            break;
        case 'u':
            PerformNow(Kind::PalmUp);
            break;
        case 'd':
            PerformNow(Kind::PalmDown);
            break;
        default:
            break;
    }
}

bool ScriptedUser::GazeIsTheRay() const {
    // The first test keeps a missing provider from matching a missing gaze ray, as two null
    // pointers would compare equal.
    return RaycastManager::Provider() && RaycastManager::Provider() == _scene.gazeRay.Get();
}

void ScriptedUser::Aim() {
    // A raised palm wins over any target.
    if (_palmUp) {
        _wrist.Hold(kPalmUp);
        return;
    }
    if (_target.empty()) {
        _wrist.Hold(kResting);
        return;
    }
    Vector3 point;
    if (_target == "bubble") {
        // The current bubble is kept while it is unpopped and in sight, so the ray does not jump
        // whenever another drifts closer.
        if (!_bubble || _bubble->hasPopped || !InSight(*_bubble)) _bubble = NearestBubble();
        // With nothing to aim at, here or for a widget that is not found, the last pose is left as
        // it is.
        if (!_bubble) return;
        point = _bubble->GetTransform().Position();
    } else {
        const SceneObject* widget = _engine.Find(_target);
        if (!widget) return;
        const Transform& transform = widget->GetTransform();
        // A slider's value runs along its track, the parent; the ray meets the slider's box on its near
        // face (the scene's sliders are unit boxes facing the user along -z), where the value is read.
        point = _slide && transform.Parent() ? transform.Parent()->TransformPoint({_fraction, 0.0f, -0.5f})
                                             : transform.Position();
    }
    // Whichever of head or wrist carries the ray is turned, and the direction is taken from that
    // ray's own position so that the ray passes through the point.
    if (GazeIsTheRay()) {
        Transform& head = *_scene.gazeTarget;
        head.SetRotation(Quaternion::LookRotation(point - head.Position()));
    } else {
        _wrist.Hold(Quaternion::LookRotation(point - _scene.watchRay->GetTransform().Position()));
    }
}

Vector3 ScriptedUser::RaySource() const {
    return GazeIsTheRay() ? _scene.gazeTarget->Position() : _scene.watchRay->GetTransform().Position();
}

bool ScriptedUser::InSight(const Bubble& bubble) const {
    const Vector3 from = RaySource();
    const auto hit = Physics::Raycast(from, bubble.GetTransform().Position() - from);
    // The ray reports what it meets first, so anything standing in front hides the bubble. A hit
    // on a part below the bubble in the hierarchy counts as the bubble.
    return hit && hit->transform && hit->transform->IsChildOf(bubble.GetTransform());
}

Bubble* ScriptedUser::NearestBubble() const {
    // Bubbles drift anywhere, also behind a widget: a bubble in sight of the ray's source comes first, so
    // that the tap pops it rather than clicking what stands in front.
    const Vector3 from = RaySource();
    Bubble* nearest = nullptr;
    float nearestDistance = 0.0f;
    bool nearestInSight = false;
    for (SceneObject* object : _engine.Objects()) {
        Bubble* bubble = object->GetComponent<Bubble>();
        if (!bubble || bubble->hasPopped || !object->ActiveInHierarchy()) continue;
        const bool inSight = InSight(*bubble);
        const float distance = Vector3::Distance(bubble->GetTransform().Position(), from);
        // True counts as greater than false, so a bubble in sight at 3 m beats a hidden one at 1
        // m. Distance decides only between two that are both in sight or both hidden, and a tie
        // keeps the earlier one.
        if (!nearest || inSight > nearestInSight ||
            (inSight == nearestInSight && distance < nearestDistance)) {
            nearest = bubble;
            nearestDistance = distance;
            nearestInSight = inSight;
        }
    }
    return nearest;
}
