#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/Clock.h"
#include "engine/core/TimerQueue.h"

// Time that moves only when told to. Advancing runs every timer that falls due, in deadline order, on a
// worker thread, and returns once those handlers (and any they scheduled within the span) have finished,
// so runs are deterministic. One hand-over to the worker serves the whole span, and a span with nothing
// due needs none: a long run pays for its handlers, not for a thread switch per timer.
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
    // One direction of the hand-over. Each direction has its own lock, and the notifying side releases
    // it first, so the woken thread never blocks on a lock the other still holds.
    template <class T>
    class Handover {
    public:
        void Send(T value);
        T Receive();

    private:
        std::mutex _mutex;
        std::condition_variable _changed;
        std::optional<T> _value;
    };

    bool AnyDueBy(std::chrono::microseconds limit);
    // On the worker: runs the due timers one by one, moving time to each one's deadline.
    void RunDue(std::chrono::microseconds limit);
    void Work();

    std::atomic<std::chrono::microseconds> _now{};
    std::mutex _timersMutex;
    TimerQueue _timers;

    // To the worker: the end of a span to run, or nothing to stop. Back: the span is done.
    Handover<std::optional<std::chrono::microseconds>> _toWorker;
    Handover<bool> _fromWorker;
    std::jthread _worker;
};
