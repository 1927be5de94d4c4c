#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

// The one source of time for the frame loop and for one-shot timers. Timer handlers run on the clock's
// worker thread, never inside the call that scheduled them (a virtual clock may be told to run them on the
// thread that advances it). Times are durations since the clock started.
class Clock {
public:
    using TimerId = std::uint64_t;

    virtual ~Clock() = default;

    // Time since the clock started.
    virtual std::chrono::microseconds Now() const = 0;

    // Runs handler once, on the worker thread, when Now() has reached Now() + delay.
    virtual TimerId Schedule(std::chrono::microseconds delay, std::function<void()> handler) = 0;

    // Drops a pending handler. Never waits for a handler that is already running; returns whether the
    // handler was still pending.
    virtual bool Cancel(TimerId id) = 0;

    // Lets one frame interval pass: a real clock sleeps, a virtual clock advances and runs what falls due.
    virtual void WaitFrame(std::chrono::microseconds frameInterval) = 0;
};
