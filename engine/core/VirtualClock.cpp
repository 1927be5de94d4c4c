/*
 * Moves simulated time from deadline to deadline, running handlers on the caller's thread or on a
 * worker reached through a pair of one-value hand-overs. An advance first lets outside work
 * settle, then runs what is due and sets the target time under _stillMutex, and finally alternates
 * settling and running until nothing more is due.
 */
#include "engine/core/VirtualClock.h"

#include "engine/core/EngineLog.h"

template <class T>
void VirtualClock::Handover<T>::Send(T value) {
    {
        std::lock_guard lock(_mutex);
        // The slot holds one value, and a second Send before Receive would replace it;
        // RunDueOnHandlerThread waits for the reply before it sends again.
        _value = std::move(value);
    }
    _changed.notify_one();
}

template <class T>
T VirtualClock::Handover<T>::Receive() {
    std::unique_lock lock(_mutex);
    // The predicate also covers a value sent before the wait began.
    _changed.wait(lock, [this] { return _value.has_value(); });
    T value = std::move(*_value);
    _value.reset();
    return value;
}

VirtualClock::VirtualClock(HandlerThread handlerThread) {
    if (handlerThread == HandlerThread::Worker) _worker = std::jthread([this] { Work(); });
}

VirtualClock::~VirtualClock() {
    // An empty limit ends Work's loop, without which joining the thread would never return.
    // _worker is declared last, so it is joined before the members it uses are destroyed.
    if (_worker.joinable()) _toWorker.Send(std::nullopt);
}

Clock::TimerId VirtualClock::Schedule(std::chrono::microseconds delay, std::function<void()> handler) {
    std::lock_guard lock(_timersMutex);
    return _timers.Add(Now() + delay, std::move(handler));
}

bool VirtualClock::Cancel(TimerId id) {
    std::lock_guard lock(_timersMutex);
    return _timers.Remove(id);
}

void VirtualClock::Advance(std::chrono::microseconds span) {
    const std::chrono::microseconds target = Now() + span;
    // What was asked since the last advance is taken at this time.
    Settle();
    {
        std::lock_guard still(_stillMutex);
        if (AnyDueBy(target)) RunDueOnHandlerThread(target);
        _now.store(target, std::memory_order_release);
    }
    // What the steps deliver may schedule timers at once; those run before the frame goes on.
    while (Settle() && AnyDueBy(target)) {
        std::lock_guard still(_stillMutex);
        RunDueOnHandlerThread(target);
    }
}

void VirtualClock::RunDueOnHandlerThread(std::chrono::microseconds limit) {
    if (_worker.joinable()) {
        _toWorker.Send(limit);
        _fromWorker.Receive();
    } else {
        RunDue(limit);
    }
}

VirtualClock::SettleId VirtualClock::AddSettle(std::function<void()> settle) {
    std::lock_guard lock(_settleMutex);
    _settles.emplace(++_lastSettle, std::move(settle));
    return _lastSettle;
}

void VirtualClock::RemoveSettle(SettleId id) {
    std::lock_guard lock(_settleMutex);
    _settles.erase(id);
}

bool VirtualClock::Settle() {
    std::lock_guard lock(_settleMutex);
    for (const auto& [id, settle] : _settles) EngineLog::Guard(settle);
    return !_settles.empty();
}

bool VirtualClock::AnyDueBy(std::chrono::microseconds limit) {
    std::lock_guard lock(_timersMutex);
    const auto next = _timers.NextDeadline();
    return next && *next <= limit;
}

void VirtualClock::RunDue(std::chrono::microseconds limit) {
    for (;;) {
        std::optional<TimerQueue::Due> due;
        {
            // Released before the handler runs, because a handler that calls Schedule or Cancel
            // takes this lock itself.
            std::lock_guard lock(_timersMutex);
            due = _timers.PopDue(limit);
        }
        if (!due) return;
        // A timer already overdue must not turn time back. From 10 ms with timers at 12 and 15 and
        // a target of 20, the handlers see 12 and 15, and Advance then stores 20.
        if (due->deadline > Now()) _now.store(due->deadline, std::memory_order_release);
        EngineLog::Guard(due->handler);
    }
}

void VirtualClock::Work() {
    // Tests whether a limit is present, so a limit of zero still runs.
    while (const std::optional<std::chrono::microseconds> limit = _toWorker.Receive()) {
        RunDue(*limit);
        _fromWorker.Send(true);
    }
}
