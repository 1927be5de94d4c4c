#include "sdk/client/connection/OneShotTimer.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>

#include "engine/core/Time.h"

namespace Kavu {

struct OneShotTimer::State {
    std::mutex mutex;
    double intervalMillis = 0;
    Handler handler;
    Clock* clock = nullptr;
    std::optional<Clock::TimerId> pending;
    bool started = false;
    bool closed = false;
};

OneShotTimer::OneShotTimer(double intervalMillis, Handler handler) : _state(std::make_shared<State>()) {
    _state->intervalMillis = intervalMillis;
    _state->handler = std::move(handler);
}

void OneShotTimer::SetInterval(double intervalMillis) {
    std::lock_guard lock(_state->mutex);
    if (!_state->started) _state->intervalMillis = intervalMillis;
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
    const auto delay =
        static_cast<Clock::Micros>(std::llround(std::max(0.0, _state->intervalMillis) * 1000.0));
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
        handler = std::move(state->handler);
        state->handler = nullptr;
    }
    if (handler) handler();
}

}  // namespace Kavu
