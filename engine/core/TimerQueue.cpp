/*
 * Keeps two maps in step: one sorted by deadline and id to find the earliest timer, one from id to
 * deadline to cancel by id. Each change must touch both.
 */
#include "engine/core/TimerQueue.h"

Clock::TimerId TimerQueue::Add(std::chrono::microseconds deadline, std::function<void()> handler) {
    // Growing ids break ties: of two timers due at 500, the one added first pops first.
    const Clock::TimerId id = ++_lastId;
    _byDeadline.emplace(Key{deadline, id}, std::move(handler));
    _deadlineById.emplace(id, deadline);
    return id;
}

bool TimerQueue::Remove(Clock::TimerId id) {
    const auto found = _deadlineById.find(id);
    if (found == _deadlineById.end()) return false;
    _byDeadline.erase(Key{found->second, id});
    _deadlineById.erase(found);
    return true;
}

std::optional<std::chrono::microseconds> TimerQueue::NextDeadline() const {
    if (_byDeadline.empty()) return std::nullopt;
    return _byDeadline.begin()->first.first;
}

std::optional<TimerQueue::Due> TimerQueue::PopDue(std::chrono::microseconds limit) {
    if (_byDeadline.empty() || _byDeadline.begin()->first.first > limit) return std::nullopt;
    auto first = _byDeadline.begin();
    Due due{first->first.first, std::move(first->second)};
    // The id is read from the entry, so this must come before the entry is erased.
    _deadlineById.erase(first->first.second);
    _byDeadline.erase(first);
    return due;
}

void TimerQueue::Clear() {
    // _lastId is kept, so an old id cannot match a later timer.
    _byDeadline.clear();
    _deadlineById.clear();
}
