#include "engine/core/VirtualClock.h"

#include "engine/core/EngineLog.h"

VirtualClock::VirtualClock() : _worker([this](std::stop_token stop) { Work(stop); }) {}

VirtualClock::~VirtualClock() {
    _worker.request_stop();
    _jobChanged.notify_all();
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
    for (;;) {
        std::optional<TimerQueue::Due> due;
        {
            std::lock_guard lock(_timersMutex);
            due = _timers.PopDue(target);
        }
        if (!due) break;
        if (due->deadline > Now()) _now.store(due->deadline, std::memory_order_release);
        RunOnWorker(std::move(due->handler));
    }
    _now.store(target, std::memory_order_release);
}

void VirtualClock::RunOnWorker(std::function<void()> job) {
    std::unique_lock lock(_jobMutex);
    _job = std::move(job);
    _jobDone = false;
    _jobChanged.notify_all();
    _jobChanged.wait(lock, [this] { return _jobDone; });
}

void VirtualClock::Work(std::stop_token stop) {
    std::unique_lock lock(_jobMutex);
    while (_jobChanged.wait(lock, stop, [this] { return _job.has_value(); })) {
        auto job = std::move(*_job);
        _job.reset();
        lock.unlock();
        EngineLog::Guard(job);
        lock.lock();
        _jobDone = true;
        _jobChanged.notify_all();
    }
}
