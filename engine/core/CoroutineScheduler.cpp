/*
 * Keeps started coroutines in a map and runs each in stretches: a coroutine runs until an awaiter
 * calls Wait, which records its handle and wake time, and a later ResumeDue finds that record and
 * resumes it. Start and ResumeDue both go through Resume, which drops a coroutine once its
 * outermost function has finished.
 */
#include "engine/core/CoroutineScheduler.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "engine/core/EngineLog.h"

CoroutineScheduler::~CoroutineScheduler() = default;

void CoroutineScheduler::Start(Coroutine coroutine, const Component* owner) {
    if (coroutine.Done()) return;
    const std::uint64_t id = ++_lastId;
    auto scheduled = std::make_unique<ScheduledCoroutine>(
        ScheduledCoroutine{.scheduler = *this, .id = id, .coroutine = std::move(coroutine), .owner = owner});
    ScheduledCoroutine& started = *scheduled;
    started.coroutine._handle.promise().scheduled = &started;
    // Listed before it runs, because Resume erases the entry when the coroutine finishes without
    // waiting.
    _running.emplace(id, std::move(scheduled));
    Resume(started, started.coroutine._handle);
}

void CoroutineScheduler::ResumeDue() {
    const std::uint64_t pass = ++_pass;
    const std::chrono::microseconds now = _clock.Now();
    // Collected before anything is resumed, as a resumed coroutine may start or stop others and so
    // change the map.
    std::vector<std::tuple<std::chrono::microseconds, std::uint64_t, std::uint64_t>> due;
    for (const auto& [id, scheduled] : _running)
        if (scheduled->waiting && scheduled->waitBegan < pass && scheduled->wakeAt <= now)
            due.emplace_back(scheduled->wakeAt, scheduled->waitOrder, id);
    std::sort(due.begin(), due.end());
    for (const auto& [wakeAt, order, id] : due) {
        // One resumed before may have stopped it, or it may be waiting anew.
        const auto found = _running.find(id);
        if (found == _running.end() || found->second->waitOrder != order) continue;
        ScheduledCoroutine& scheduled = *found->second;
        Resume(scheduled, std::exchange(scheduled.waiting, {}));
    }
}

void CoroutineScheduler::StopOwnedBy(const Component& owner) {
    std::erase_if(_running, [&](const auto& entry) { return entry.second->owner == &owner; });
}

void CoroutineScheduler::Wait(ScheduledCoroutine& scheduled, std::coroutine_handle<> waiting,
                              std::chrono::microseconds delay) {
    scheduled.waiting = waiting;
    scheduled.wakeAt = _clock.Now() + std::max(delay, std::chrono::microseconds{0});
    scheduled.waitBegan = _pass;
    // Unique to each wait: of two ending at the same time with numbers 3 and 4, ResumeDue takes 3
    // first.
    scheduled.waitOrder = ++_lastWait;
}

void CoroutineScheduler::Resume(ScheduledCoroutine& scheduled, std::coroutine_handle<> waiting) {
    waiting.resume();
    Coroutine::Handle root = scheduled.coroutine._handle;
    if (!root.done()) return;
    // An awaited coroutine's exception is rethrown in its awaiter, so only the outermost one's is
    // left to log.
    if (const std::exception_ptr failure = root.promise().exception)
        EngineLog::Guard([&] { std::rethrow_exception(failure); });
    // Destroys scheduled and its coroutine frame, so nothing may touch them afterwards.
    _running.erase(scheduled.id);
}
