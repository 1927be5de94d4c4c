#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Coroutine.h"
#include "engine/core/CoroutineScheduler.h"
#include "engine/core/MessageQueue.h"
#include "engine/core/Ref.h"

class SceneObject;
class Component;

// The frame loop and the scene. One engine is current at a time; scene objects live in it.
// A frame: wait one frame interval on the clock, take the keys pressed since the last frame, deliver the
// messages posted since the last frame (in order), run Start for components in their first frame, Update
// for all live ones, resume the coroutines whose wait is over, advance the tweens one step, then carry out
// the destructions requested during the frame.
class Engine {
public:
    static constexpr std::chrono::microseconds kDefaultFrameInterval{16'667};

    explicit Engine(Clock& clock);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    Clock& GetClock() const { return _clock; }
    std::chrono::microseconds FrameInterval() const { return _frameInterval; }
    void SetFrameInterval(std::chrono::microseconds interval) { _frameInterval = interval; }

    SceneObject& CreateObject(std::string name);
    SceneObject* Find(std::string_view name) const;
    std::vector<SceneObject*> Objects() const;
    // Calls visit(SceneObject&) for every live object in creation order, allocating nothing (for the
    // per-frame walks). visit must not create or destroy objects.
    template <class Visit>
    void ForEachObject(Visit&& visit) const;
    // The first component of type T on a live object active in the hierarchy, in creation order; or null.
    template <class T>
    T* FindFirstObjectByType() const;
    // Whether a frame, a message or a destruction is being handled now.
    bool IsHandling() const { return _handlingDepth > 0; }

    void Destroy(SceneObject& object, float delaySeconds = 0.0f);
    void Destroy(Component& component);

    void Step();
    void RunFor(float seconds);
    // Steps until condition holds or maxSeconds of frame time passed; returns whether it held.
    bool RunUntil(const std::function<bool()>& condition, float maxSeconds);

    // Runs the coroutine now, up to its first wait; owned by a component, it ends with that component.
    void StartCoroutine(Coroutine coroutine, const Component* owner = nullptr);
    void StopCoroutines(const Component& owner) { _coroutines.StopOwnedBy(owner); }
    std::size_t RunningCoroutines() const { return _coroutines.Running(); }

    // Destroys every object that is not persistent, as loading another scene does.
    void LoadScene();
    // Raises OnApplicationQuit on every live component, then destroys every object.
    void Quit();

    // Send-message-by-name on this thread, now.
    void SendMessage(std::string_view objectName, std::string_view method,
                     std::optional<std::string_view> argument = std::nullopt);
    // From any thread: delivered at the start of the next frame, in posting order.
    void PostMessage(std::string objectName, std::string method, std::optional<std::string> argument);
    // Posts to the current engine; dropped when there is none.
    static void Post(std::string objectName, std::string method, std::optional<std::string> argument);

    // Destructions requested while a message or a frame is handled wait until it ends. Code that handles
    // a message outside the engine's own delivery opens one, so that it is never destroyed midway.
    class HandlingScope {
    public:
        explicit HandlingScope(Engine& engine) : _engine(engine) { ++_engine._handlingDepth; }
        ~HandlingScope() {
            // Most messages destroy nothing: they pay no call.
            if (--_engine._handlingDepth == 0 && _engine._destroyPending) _engine.FlushDestroyed();
        }
        HandlingScope(const HandlingScope&) = delete;
        HandlingScope& operator=(const HandlingScope&) = delete;

    private:
        Engine& _engine;
    };

private:
    friend class SceneObject;
    friend class Component;

    // Where a component's Update runs among the others that are not early: by its object's creation,
    // then by its own attachment, as a walk over every object's components would meet it.
    struct Updater {
        std::uint64_t object;
        std::uint64_t attached;
        Component* component;
    };

    void UpdateEarly(Component& component);
    // Keeps the list of updaters in step with a component that went live or stopped being live.
    void LiveChanged(Component& component);
    // Takes out the updaters that are no longer live, have no Update of their own or are being destroyed.
    void DropIdleUpdaters();
    void DeliverPosted();
    void DestroyDue();
    void RunComponents();
    void RunUpdates();
    // Carries out requested destructions once no message or frame is being handled.
    void FlushDestroyed();
    void DestroyAll();

    Clock& _clock;
    std::chrono::microseconds _frameInterval = kDefaultFrameInterval;
    // Counts activation and parent changes; starts above every object's cached version.
    std::uint64_t _hierarchyVersion = 1;
    // Before the objects: their destruction stops the routines they own.
    CoroutineScheduler _coroutines{_clock};
    std::vector<std::unique_ptr<SceneObject>> _objects;
    std::vector<std::pair<std::chrono::microseconds, Ref<SceneObject>>> _delayedDestroys;
    std::vector<Ref<Component>> _componentDestroys;
    // The components whose Update runs before all others', by order, then in creation order.
    std::vector<std::pair<int, Ref<Component>>> _earlyUpdaters;
    // The live components that update in the order of objects and attachment, so that a frame never walks
    // the objects and components that have nothing to update. Ones that stop being live or turn out to
    // have no Update of their own stay until the next drop, skipped by the walk.
    std::vector<Updater> _updaters;
    // The walk's place in _updaters while it runs: one made live behind it waits for the next frame,
    // as in a walk over the objects.
    std::size_t _updateCursor = kNotWalking;
    static constexpr std::size_t kNotWalking = SIZE_MAX;
    bool _updatersIdle = false;
    std::uint64_t _objectsCreated = 0;
    std::uint64_t _componentsAttached = 0;
    bool _destroyPending = false;
    int _handlingDepth = 0;
    // Live components whose Start has not run: while none are, a frame skips the starting pass.
    int _awaitingStart = 0;
    MessageQueue _posted;
};

#include "engine/core/SceneObject.h"

template <class Visit>
void Engine::ForEachObject(Visit&& visit) const {
    for (const auto& object : _objects)
        if (!object->IsDestroyRequested()) visit(*object);
}

template <class T>
T* Engine::FindFirstObjectByType() const {
    for (const auto& object : _objects)
        if (!object->IsDestroyRequested() && object->ActiveInHierarchy())
            if (T* found = object->template GetComponent<T>()) return found;
    return nullptr;
}
