/*
 * Runs a handler at most once by giving the clock a job that holds the shared state instead of the
 * timer object. Start, Close and Fire meet on that state's mutex. Whichever of Close and Fire
 * takes it first decides whether the handler runs.
 */
#include "sdk/client/connection/OneShotTimer.h"

#include <algorithm>
#include <mutex>
#include <optional>

#include "engine/core/Time.h"

namespace Kavu {

struct OneShotTimer::State {
    std::mutex mutex;
    std::chrono::milliseconds interval{};
    Handler handler;
    Clock* clock = nullptr;
    std::optional<Clock::TimerId> pending;
    bool started = false;
    bool closed = false;
};

OneShotTimer::OneShotTimer(std::chrono::milliseconds interval, Handler handler)
    : _state(std::make_shared<State>()) {
    _state->interval = interval;
    _state->handler = std::move(handler);
}

void OneShotTimer::SetInterval(std::chrono::milliseconds interval) {
    std::lock_guard lock(_state->mutex);
    if (!_state->started) _state->interval = interval;
}

void OneShotTimer::SetHandler(Handler handler) {
    std::lock_guard lock(_state->mutex);
    if (!_state->started) _state->handler = std::move(handler);
}

void OneShotTimer::Start() {
    std::lock_guard lock(_state->mutex);
    if (_state->started || _state->closed) return;
    _state->started = true;
    _state->clock = &Time::clock();
    const auto delay = std::max(_state->interval, std::chrono::milliseconds::zero());
    // The lock is held across Schedule, so a job that comes due at once waits in Fire until
    // pending is stored. Otherwise Fire could reset pending first and a spent id would stay
    // behind.
    _state->pending = _state->clock->Schedule(delay, [state = _state] { Fire(state); });
}

void OneShotTimer::Close() {
    std::lock_guard lock(_state->mutex);
    _state->closed = true;
    if (_state->pending) _state->clock->Cancel(*_state->pending);
    _state->pending.reset();
    _state->handler = nullptr;
}

void OneShotTimer::Fire(const std::shared_ptr<State>& state) {
    Handler handler;
    {
        std::lock_guard lock(state->mutex);
        if (state->closed) return;
        state->pending.reset();
        // Taken out under the lock but called after its release, so the handler may itself call
        // Close without deadlock.
        handler = std::move(state->handler);
        state->handler = nullptr;
    }
    if (handler) handler();
}

}  // namespace Kavu
