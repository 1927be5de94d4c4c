#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/Clock.h"
#include "engine/core/TimerQueue.h"

// Time that moves only when told to. Advancing runs every timer that falls due, in deadline order, on a
// worker thread, and returns once those handlers (and any they scheduled within the span) have finished,
// so runs are deterministic.
class VirtualClock : public Clock {
public:
    VirtualClock();
    ~VirtualClock() override;

    std::chrono::microseconds Now() const override { return _now.load(std::memory_order_acquire); }
    TimerId Schedule(std::chrono::microseconds delay, std::function<void()> handler) override;
    bool Cancel(TimerId id) override;
    void WaitFrame(std::chrono::microseconds frameInterval) override { Advance(frameInterval); }

    // Moves time forward by span, firing due timers. Call from one thread at a time (the main thread).
    void Advance(std::chrono::microseconds span);

private:
    void RunOnWorker(std::function<void()> job);
    void Work(std::stop_token stop);

    std::atomic<std::chrono::microseconds> _now{};
    std::mutex _timersMutex;
    TimerQueue _timers;

    std::mutex _jobMutex;
    std::condition_variable_any _jobChanged;
    std::optional<std::function<void()>> _job;
    bool _jobDone = false;
    std::jthread _worker;
};
