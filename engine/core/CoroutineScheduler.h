#pragma once

#include <chrono>
#include <coroutine>
#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Coroutine.h"

class Component;
class CoroutineScheduler;

// A started coroutine and the wait of the one coroutine of its chain that is suspended.
struct ScheduledCoroutine {
    CoroutineScheduler& scheduler;
    std::uint64_t id;
    Coroutine coroutine;
    // The component it ends with; null for a task.
    const Component* owner;
    std::coroutine_handle<> waiting{};
    std::chrono::microseconds wakeAt{0};
    // The pass during which the wait began: a wait never ends in the pass that began it.
    std::uint64_t waitBegan = 0;
    // Orders waits that end at the same time by when they began.
    std::uint64_t waitOrder = 0;
};

// The engine's coroutines, resumed on the main thread once per frame when their wait is over. Times are
// read from the engine's clock, so virtual time runs a delay without waiting for it.
class CoroutineScheduler {
public:
    explicit CoroutineScheduler(const Clock& clock) : _clock(clock) {}
    // Destroys the coroutines still running.
    ~CoroutineScheduler();
    CoroutineScheduler(const CoroutineScheduler&) = delete;
    CoroutineScheduler& operator=(const CoroutineScheduler&) = delete;

    // Runs the coroutine now, up to its first wait.
    void Start(Coroutine coroutine, const Component* owner);
    // One frame's pass: resumes every coroutine whose wait ended before the pass, earliest end first.
    void ResumeDue();
    void StopOwnedBy(const Component& owner);
    std::size_t Running() const { return _running.size(); }

    // Suspends the chain's waiting coroutine until the first pass at least delay from now.
    void Wait(ScheduledCoroutine& scheduled, std::coroutine_handle<> waiting,
              std::chrono::microseconds delay);

private:
    void Resume(ScheduledCoroutine& scheduled, std::coroutine_handle<> waiting);

    const Clock& _clock;
    std::map<std::uint64_t, std::unique_ptr<ScheduledCoroutine>> _running;
    std::uint64_t _lastId = 0;
    std::uint64_t _pass = 0;
    std::uint64_t _lastWait = 0;
};
