/*
 * Tracks the clock timers of one owner, so that they can be cancelled singly or all at once on
 * destruction. Every firing goes through Fire, which counts itself as running, and then Finish,
 * which wakes a waiting destructor and re-arms a repetition. The scheduled callbacks share
 * ownership of the state, so one that fires after the group is gone finds it closed and returns.
 */
#include "sim/radio/TimerGroup.h"

#include <optional>
#include <utility>
#include <vector>

namespace Kavu::Sim {

namespace {
// The group whose handler runs on this thread, so that a handler may destroy its own group.
thread_local const void* t_runningGroup = nullptr;
}  // namespace

TimerGroup::TimerGroup(Clock& clock) : _clock(clock) {}

TimerGroup::~TimerGroup() {
    std::vector<Clock::TimerId> ids;
    {
        std::unique_lock lock(_state->mutex);
        _state->closed = true;
        for (const auto& [key, id] : _state->pending) ids.push_back(id);
        _state->pending.clear();
        // When a handler destroys its own group, that handler is itself counted in running.
        // Waiting for 0 would then never end, so 1 is allowed.
        const int self = t_runningGroup == _state.get() ? 1 : 0;
        _state->idle.wait(lock, [&] { return _state->running <= self; });
    }
    for (Clock::TimerId id : ids) _clock.Cancel(id);
}

TimerGroup::Key TimerGroup::After(std::chrono::microseconds delay, std::function<void()> handler) {
    const Key key = NextKey();
    Arm(_state, _clock, key, delay, std::make_shared<const std::function<void()>>(std::move(handler)), {});
    return key;
}

// An interval of zero means no repetition further down, so such a tick runs once.
TimerGroup::Key TimerGroup::Every(std::chrono::microseconds interval, std::function<void()> tick) {
    const Key key = NextKey();
    Arm(_state, _clock, key, interval, std::make_shared<const std::function<void()>>(std::move(tick)),
        interval);
    return key;
}

// Does not wait for a handler already running. Called from within a repeating tick it still works:
// the key is gone when Finish looks for it.
void TimerGroup::Cancel(Key key) {
    std::optional<Clock::TimerId> id;
    {
        std::lock_guard lock(_state->mutex);
        auto found = _state->pending.find(key);
        if (found == _state->pending.end()) return;
        id = found->second;
        _state->pending.erase(found);
    }
    _clock.Cancel(*id);
}

TimerGroup::Key TimerGroup::NextKey() {
    std::lock_guard lock(_state->mutex);
    return ++_state->lastKey;
}

void TimerGroup::Arm(const std::shared_ptr<State>& state, Clock& clock, Key key,
                     std::chrono::microseconds delay, Handler handler, std::chrono::microseconds repeat) {
    std::lock_guard lock(state->mutex);
    if (!state->closed) ScheduleLocked(state, clock, key, delay, handler, repeat);
}

void TimerGroup::ScheduleLocked(const std::shared_ptr<State>& state, Clock& clock, Key key,
                                std::chrono::microseconds delay, const Handler& handler,
                                std::chrono::microseconds repeat) {
    // Called under the state's lock, so the handler cannot fire before its id is recorded.
    state->pending[key] = clock.Schedule(
        delay, [state, clock = &clock, key, handler, repeat] { Fire(state, *clock, key, handler, repeat); });
}

void TimerGroup::Fire(const std::shared_ptr<State>& state, Clock& clock, Key key, const Handler& handler,
                      std::chrono::microseconds repeat) {
    {
        std::lock_guard lock(state->mutex);
        if (state->closed || !state->pending.contains(key)) return;
        // A one-shot key is dropped before its handler runs; a repetition keeps its key so that it
        // can be cancelled meanwhile.
        if (repeat == std::chrono::microseconds::zero()) state->pending.erase(key);
        ++state->running;
    }
    const void* outer = std::exchange(t_runningGroup, state.get());
    try {
        (*handler)();
    } catch (...) {
        t_runningGroup = outer;
        // Without this a throwing handler would stay counted as running and the destructor would
        // wait forever.
        Finish(state, clock, key, handler, repeat);
        throw;
    }
    t_runningGroup = outer;
    Finish(state, clock, key, handler, repeat);
}

void TimerGroup::Finish(const std::shared_ptr<State>& state, Clock& clock, Key key, const Handler& handler,
                        std::chrono::microseconds repeat) {
    std::lock_guard lock(state->mutex);
    --state->running;
    state->idle.notify_all();
    if (repeat > std::chrono::microseconds::zero() && !state->closed && state->pending.contains(key))
        ScheduleLocked(state, clock, key, repeat, handler, repeat);
}

}  // namespace Kavu::Sim
