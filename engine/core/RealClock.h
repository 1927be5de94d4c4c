/*
 * A clock whose timer handlers run on its own thread, beside the caller's code.
 */
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/core/Clock.h"
#include "engine/core/TimerQueue.h"

// Wall-clock time; a worker thread sleeps until the next deadline and runs the handler.
class RealClock : public Clock {
public:
    RealClock();
    ~RealClock() override;

    std::chrono::microseconds Now() const override;
    TimerId Schedule(std::chrono::microseconds delay, std::function<void()> handler) override;
    bool Cancel(TimerId id) override;
    void WaitFrame(std::chrono::microseconds frameInterval) override;

private:
    void RunTimers(std::stop_token stop);

    const std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
    // The start of the last frame as WaitFrame left it, counted from _start and kept outside the
    // lock.
    std::chrono::microseconds _lastFrame{};
    std::mutex _mutex;
    std::condition_variable_any _changed;
    TimerQueue _timers;
    // Declared last, so it starts after the members RunTimers uses exist and is joined before they
    // go.
    std::jthread _worker;
};
