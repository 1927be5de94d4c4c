/*
 * Runs the frame loop over a scene it owns. Destruction has two phases: a request only marks its
 * target, and FlushDestroyed runs the hooks and frees the memory, normally once the outermost
 * HandlingScope has closed, so that code under way keeps the objects it is using. Ordinary
 * updaters sit in one sorted list, which components join through LiveChanged and leave in
 * DropIdleUpdaters; early updaters have a list of their own that runs first.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/ClockTime.h"
#include "engine/core/EngineLog.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"

namespace {
std::atomic<Engine*> g_current{nullptr};

// A span from the engine's API, in seconds: nothing when not positive, the longest the clock can count
// when beyond it (or not a number).
std::chrono::microseconds FromSeconds(float seconds) {
    if (seconds <= 0.0f) return {};
    return ClockTime::FromSeconds(seconds).value_or(ClockTime::kLongest);
}
}  // namespace

// The newest engine becomes the current one, replacing any other.
Engine::Engine(Clock& clock) : _clock(clock) {
    Time::SetClock(&clock);
    Time::Reset(clock.Now());
    g_current.store(this, std::memory_order_release);
}

Engine::~Engine() {
    // Comes first, so that destroy hooks can still reach this engine through Current and read the
    // time.
    DestroyAll();
    Engine* self = this;
    // Clears the pointer only if it still names this engine; one constructed later stays current.
    g_current.compare_exchange_strong(self, nullptr);
    Time::SetClock(nullptr);
}

Engine& Engine::Current() {
    Engine* engine = TryCurrent();
    if (!engine) throw std::logic_error("no engine is running");
    return *engine;
}

Engine* Engine::TryCurrent() {
    return g_current.load(std::memory_order_acquire);
}

SceneObject& Engine::CreateObject(std::string name) {
    // Held by pointer, so the returned reference stays valid when the vector grows.
    _objects.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    return *_objects.back();
}

// Among objects of the same name the one created first wins; inactive ones and those marked for
// destruction are passed over.
SceneObject* Engine::Find(std::string_view name) const {
    for (const auto& object : _objects)
        if (!object->_destroyRequested && object->Name() == name && object->ActiveInHierarchy())
            return object.get();
    return nullptr;
}

std::vector<SceneObject*> Engine::Objects() const {
    std::vector<SceneObject*> live;
    for (const auto& object : _objects)
        if (!object->_destroyRequested) live.push_back(object.get());
    return live;
}

void Engine::Destroy(SceneObject& object, float delaySeconds) {
    if (delaySeconds > 0.0f) {
        // The Ref does not keep the object alive: if something else destroys it first, DestroyDue
        // finds the Ref empty and skips it.
        _delayedDestroys.emplace_back(_clock.Now() + FromSeconds(delaySeconds), Ref<SceneObject>(&object));
        return;
    }
    object.MarkDestroyed();
    _destroyPending = true;
    // Returns at once while a frame or message is being handled; the mark then waits for the
    // closing scope.
    FlushDestroyed();
}

void Engine::Destroy(Component& component) {
    component._destroyRequested = true;
    _componentDestroys.emplace_back(&component);
    _destroyPending = true;
    FlushDestroyed();
}

void Engine::Step() {
    _clock.WaitFrame(_frameInterval);
    Time::BeginFrame(_clock.Now());
    Input::BeginFrame();
    DeliverPosted();
    // Runs outside the frame's scope, so objects whose delay is over are normally gone before any
    // component updates.
    DestroyDue();
    {
        HandlingScope frame(*this);
        RunComponents();
        _coroutines.ResumeDue();
        Tween::Advance();
    }
}

void Engine::StartCoroutine(Coroutine coroutine, const Component* owner) {
    // Holds back destructions requested in the first stretch, which could otherwise destroy the
    // coroutine while it is running.
    HandlingScope scope(*this);
    _coroutines.Start(std::move(coroutine), owner);
}

// Whole frames only, so it may overshoot: with steps of exactly 16,667 microseconds, 0.05 seconds
// takes three steps and ends at 50,001.
void Engine::RunFor(float seconds) {
    const auto end = _clock.Now() + FromSeconds(seconds);
    while (_clock.Now() < end) Step();
}

bool Engine::RunUntil(const std::function<bool()>& condition, float maxSeconds) {
    const auto end = _clock.Now() + FromSeconds(maxSeconds);
    // Tested before the time limit, so a condition that already holds takes no step, and the last
    // step's result still counts.
    while (!condition()) {
        if (_clock.Now() >= end) return false;
        Step();
    }
    return true;
}

void Engine::LoadScene() {
    for (const auto& object : _objects)
        if (!object->GetTransform().Parent() && !object->IsPersistent()) object->MarkDestroyed();
    _destroyPending = true;
    FlushDestroyed();
}

void Engine::Quit() {
    // Walked by index, since a quit hook may create objects and make the vector reallocate.
    for (std::size_t i = 0; i < _objects.size(); ++i)
        for (std::size_t j = 0; j < _objects[i]->ComponentCount(); ++j) _objects[i]->ComponentAt(j).RunQuit();
    DestroyAll();
}

void Engine::SendMessage(std::string_view objectName, std::string_view method,
                         std::optional<std::string_view> argument) {
    SceneObject* target = Find(objectName);
    if (!target) {
        EngineLog::Warning("SendMessage: object " + std::string(objectName) + " not found");
        return;
    }
    if (!target->SendMessage(method, argument))
        EngineLog::Warning("SendMessage " + std::string(method) + " has no receiver!");
}

void Engine::PostMessage(std::string objectName, std::string method, std::optional<std::string> argument) {
    _posted.Push({std::move(objectName), std::move(method), std::move(argument)});
}

void Engine::Post(std::string objectName, std::string method, std::optional<std::string> argument) {
    if (Engine* engine = TryCurrent())
        engine->PostMessage(std::move(objectName), std::move(method), std::move(argument));
}

void Engine::DeliverPosted() {
    // Even an empty queue taken allocates, and most frames have nothing posted.
    if (_posted.Empty()) return;
    for (const MessageQueue::Message& message : _posted.TakeAll()) {
        std::optional<std::string_view> argument;
        if (message.argument) argument = *message.argument;
        SendMessage(message.objectName, message.method, argument);
    }
}

void Engine::DestroyDue() {
    const std::chrono::microseconds now = _clock.Now();
    std::vector<Ref<SceneObject>> due;
    // Due entries leave the list before any is destroyed, because a destroy hook may itself
    // request a delayed destruction and change the list.
    std::erase_if(_delayedDestroys, [&](const auto& entry) {
        if (entry.first > now) return false;
        due.push_back(entry.second);
        return true;
    });
    for (const Ref<SceneObject>& object : due)
        if (object) Destroy(*object);
}

void Engine::UpdateEarly(Component& component) {
    component._updatesEarly = true;
    const int order = component.UpdateOrder();
    // Equal orders keep their order of arrival: with 0, 5, 5 listed, a new 5 goes last and a 3
    // goes after the 0.
    const auto after = std::upper_bound(_earlyUpdaters.begin(), _earlyUpdaters.end(), order,
                                        [](int o, const auto& entry) { return o < entry.first; });
    _earlyUpdaters.emplace(after, order, Ref<Component>(&component));
}

void Engine::LiveChanged(Component& component) {
    if (!component._live) {
        // The entry stays for now, since erasing it during a walk would shift the entries under
        // the cursor.
        _updatersIdle = true;
        return;
    }
    // A component that went idle and live again before the next drop is still listed and must not
    // be entered twice.
    if (component._listed || component._updatesEarly || component._updateIsEmpty) return;
    component._listed = true;
    const Updater entry{component.Object()._creation, component._attached, &component};
    const auto at =
        std::upper_bound(_updaters.begin(), _updaters.end(), entry, [](const auto& a, const auto& b) {
            // Object first, then attachment: (3, 10) goes after (3, 7) and before (4, 8).
            return a.object != b.object ? a.object < b.object : a.attached < b.attached;
        });
    const auto index = static_cast<std::size_t>(at - _updaters.begin());
    _updaters.insert(at, entry);
    // Keeps the cursor on the component now updating: with the cursor at 4, an insertion at 2
    // moves that component to 5, and without the shift it would update twice. An insertion at 5
    // leaves the cursor alone and is reached in this walk.
    if (_updateCursor != kNotWalking && index <= _updateCursor) ++_updateCursor;
}

void Engine::DropIdleUpdaters() {
    _updatersIdle = false;
    std::erase_if(_updaters, [](const Updater& entry) {
        Component& component = *entry.component;
        const bool idle =
            !component._live || component._updateIsEmpty || component.Object()._destroyRequested;
        // Lets LiveChanged list the component again if it goes live later.
        if (idle) component._listed = false;
        return idle;
    });
}

void Engine::RunComponents() {
    if (_awaitingStart > 0) {
        // Fixed before the pass, so objects created by a Start are not visited by it; the
        // component count is read afresh, so components added to the object being visited are.
        const std::size_t count = _objects.size();
        for (std::size_t i = 0; i < count; ++i) {
            SceneObject& object = *_objects[i];
            if (object._destroyRequested || !object.ActiveInHierarchy()) continue;
            for (std::size_t j = 0; j < object.ComponentCount(); ++j) object.ComponentAt(j).RunStart();
        }
    }
    for (std::size_t i = 0; i < _earlyUpdaters.size(); ++i)
        if (Component* component = _earlyUpdaters[i].second.Get();
            component && !component->Object()._destroyRequested)
            component->RunUpdate();
    RunUpdates();
}

void Engine::RunUpdates() {
    // An object is looked at as the walk reaches it, as a walk over the objects would: its components
    // still update after one of them destroyed it.
    const SceneObject* reached = nullptr;
    bool skipped = false;
    bool foundEmpty = false;
    // The size is read on each turn, as an update may bring further components live and lengthen
    // the list.
    for (_updateCursor = 0; _updateCursor < _updaters.size(); ++_updateCursor) {
        Component& component = *_updaters[_updateCursor].component;
        const SceneObject& object = component.Object();
        if (&object != reached) {
            reached = &object;
            skipped = object._destroyRequested || !object.ActiveInHierarchy();
        }
        if (skipped) continue;
        component.RunUpdate();
        foundEmpty = foundEmpty || component._updateIsEmpty;
    }
    // Reset before the drop, so that insertions between walks leave the cursor alone.
    _updateCursor = kNotWalking;
    if (_updatersIdle || foundEmpty) DropIdleUpdaters();
}

void Engine::FlushDestroyed() {
    if (_handlingDepth > 0 || !_destroyPending) return;
    ++_handlingDepth;  // OnDestroy hooks may request more; they are taken in the same flush
    // A hook's request sets the flag again and its own flush returns early because of the raised
    // depth, so another round here takes it. Marked objects stay listed until the loop ends, so
    // RunDestroy is called on them again in each further round.
    while (_destroyPending) {
        _destroyPending = false;
        for (std::size_t i = 0; i < _objects.size(); ++i)
            if (_objects[i]->_destroyRequested) _objects[i]->RunDestroy();
        // Moved out first, because a hook may append to the member while this batch is walked.
        auto components = std::move(_componentDestroys);
        _componentDestroys.clear();
        for (const Ref<Component>& component : components)
            if (component) component->RunDestroy();
        // Before they are freed; one attached to an object while it is destroyed is among them.
        DropIdleUpdaters();
        for (std::size_t i = 0; i < _objects.size(); ++i) _objects[i]->FlushDestroyedComponents();
    }
    // Objects are freed only after the last round, so hooks can still reach others that are being
    // destroyed.
    std::erase_if(_objects, [](const std::unique_ptr<SceneObject>& o) { return o->_destroyRequested; });
    // Comes after the objects are freed, since that is what empties the Refs to their components.
    std::erase_if(_earlyUpdaters, [](const auto& entry) { return !entry.second; });
    --_handlingDepth;
}

void Engine::DestroyAll() {
    for (const auto& object : _objects) object->MarkDestroyed();
    _destroyPending = true;
    const int depth = _handlingDepth;
    // Lets the flush run even inside a frame or message. The depth is put back afterwards so that
    // the scopes still open count down to zero correctly.
    _handlingDepth = 0;
    FlushDestroyed();
    _handlingDepth = depth;
}
