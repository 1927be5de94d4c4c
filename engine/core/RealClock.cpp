/*
 * Measures time from a steady start point and runs timers on one worker thread. Schedule and
 * Cancel edit the timer queue under the mutex, and Schedule also wakes the worker to work out its
 * sleep again.
 */
#include "engine/core/RealClock.h"

#include "engine/core/EngineLog.h"

#include <algorithm>

RealClock::RealClock() : _worker([this](std::stop_token stop) { RunTimers(stop); }) {}

RealClock::~RealClock() {
    _worker.request_stop();
    _changed.notify_all();
}

std::chrono::microseconds RealClock::Now() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - _start);
}

Clock::TimerId RealClock::Schedule(std::chrono::microseconds delay, std::function<void()> handler) {
    TimerId id;
    {
        std::lock_guard lock(_mutex);
        id = _timers.Add(Now() + delay, std::move(handler));
    }
    _changed.notify_all();
    return id;
}

bool RealClock::Cancel(TimerId id) {
    std::lock_guard lock(_mutex);
    // The worker needs no wake-up: at the old deadline it finds nothing due and waits again.
    return _timers.Remove(id);
}

void RealClock::WaitFrame(std::chrono::microseconds frameInterval) {
    const std::chrono::microseconds next = _lastFrame + frameInterval;
    const std::chrono::microseconds now = Now();
    if (next > now) std::this_thread::sleep_for(next - now);
    // A late frame moves the base to now, so lost time is not made up: from 0 with interval 16 and
    // now 40, it becomes 40, not 16.
    _lastFrame = std::max(next, now);
}

void RealClock::RunTimers(std::stop_token stop) {
    std::unique_lock lock(_mutex);
    while (!stop.stop_requested()) {
        if (auto due = _timers.PopDue(Now())) {
            // Unlocked so that the handler can itself call Schedule or Cancel without deadlock.
            lock.unlock();
            EngineLog::Guard(due->handler);
            lock.lock();
            continue;
        }
        const auto next = _timers.NextDeadline();
        if (next) {
            _changed.wait_until(lock, stop, _start + *next, [&] { return _timers.NextDeadline() != next; });
        } else {
            _changed.wait(lock, stop, [this] { return _timers.NextDeadline().has_value(); });
        }
    }
}
