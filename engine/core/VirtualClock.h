#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/Clock.h"
#include "engine/core/TimerQueue.h"

// Time that moves only when told to. Advancing runs every timer that falls due, in deadline order, and
// returns once those handlers (and any they scheduled within the span) have finished, so runs are
// deterministic. By default the handlers run on a worker thread, as they would on a real clock: one
// hand-over serves the whole span, and a span with nothing due needs none. A long simulation that needs no
// second thread runs them on the advancing thread instead and pays no thread switch at all.
class VirtualClock : public Clock {
public:
    enum class HandlerThread { Worker, Advancing };

    explicit VirtualClock(HandlerThread handlerThread = HandlerThread::Worker);
    ~VirtualClock() override;

    std::chrono::microseconds Now() const override { return _now.load(std::memory_order_acquire); }
    TimerId Schedule(std::chrono::microseconds delay, std::function<void()> handler) override;
    bool Cancel(TimerId id) override;
    void WaitFrame(std::chrono::microseconds frameInterval) override { Advance(frameInterval); }

    // Moves time forward by span, firing due timers, then waits for the settle steps. Call from one thread
    // at a time (the main thread). With HandlerThread::Advancing, the handlers run inside this call, on its
    // thread.
    void Advance(std::chrono::microseconds span);

    // Work outside the clock that runs in wall time (a bus between processes): an advance calls every
    // settle step on its own thread before time moves and again once it has moved (and after any timer
    // that fell due meanwhile), each returning when what it had in flight has been delivered. Removing
    // waits for a step that is running.
    using SettleId = std::uint64_t;
    SettleId AddSettle(std::function<void()> settle);
    void RemoveSettle(SettleId id);
    // Held by a thread of such work while it acts on the clock, so that what it does falls between two
    // moves of time, never amid one: an advance waits for it, and it waits for time to stop moving.
    std::unique_lock<std::mutex> HoldStill() { return std::unique_lock(_stillMutex); }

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
    void RunDueOnHandlerThread(std::chrono::microseconds limit);
    // Whether there was any settle step to run.
    bool Settle();

    std::atomic<std::chrono::microseconds> _now{};
    std::mutex _timersMutex;
    TimerQueue _timers;

    // Held while time moves.
    std::mutex _stillMutex;
    // Held while the steps run, so that a removed step never runs again.
    std::mutex _settleMutex;
    std::map<SettleId, std::function<void()>> _settles;
    SettleId _lastSettle = 0;

    // To the worker: the end of a span to run, or nothing to stop. Back: the span is done.
    Handover<std::optional<std::chrono::microseconds>> _toWorker;
    Handover<bool> _fromWorker;
    // Not started when the handlers run on the advancing thread.
    std::jthread _worker;
};
