#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace Kavu {

// A timer that runs its handler once, on the clock's worker thread (Time::clock()), after its interval.
// Close() drops a handler that has not started and never waits for one that is running, so it may be
// called while holding locks that the handler takes. Dropping the last reference does not stop a started
// timer; only Close() does. Thread-safe.
class OneShotTimer {
public:
    using Handler = std::function<void()>;

    explicit OneShotTimer(std::chrono::milliseconds interval = {}, Handler handler = {});

    // Both take effect only before Start().
    void SetInterval(std::chrono::milliseconds interval);
    void SetHandler(Handler handler);

    // Schedules the handler; later calls, and calls after Close(), do nothing.
    void Start();
    void Close();

private:
    struct State;
    static void Fire(const std::shared_ptr<State>& state);

    // Shared with the scheduled job, so that a handler outlives the timer object that started it.
    std::shared_ptr<State> _state;
};

}  // namespace Kavu
