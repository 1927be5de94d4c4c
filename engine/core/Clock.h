#pragma once

#include <cstdint>
#include <functional>

// The one source of time for the frame loop and for one-shot timers. Timer handlers run on the clock's
// worker thread, never on the thread that scheduled them.
class Clock {
public:
    using Micros = std::int64_t;
    using TimerId = std::uint64_t;

    virtual ~Clock() = default;

    // Microseconds since the clock started.
    virtual Micros Now() const = 0;

    // Runs handler once, on the worker thread, when Now() has reached Now() + delay.
    virtual TimerId Schedule(Micros delay, std::function<void()> handler) = 0;

    // Drops a pending handler. Never waits for a handler that is already running; returns whether the
    // handler was still pending.
    virtual bool Cancel(TimerId id) = 0;

    // Lets one frame interval pass: a real clock sleeps, a virtual clock advances and runs what falls due.
    virtual void WaitFrame(Micros frameInterval) = 0;
};
