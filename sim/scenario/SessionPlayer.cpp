/*
 * Replays the entries with one timer at a time: PostDue posts what is due, then sets a timer for
 * the next entry. The mutex guards the start time and the cursor, which Posted and IsFinished also
 * read.
 */
#include "sim/scenario/SessionPlayer.h"

#include "engine/core/Engine.h"
#include "sim/platform/ReceiverTarget.h"

namespace Kavu::Sim {

SessionPlayer::SessionPlayer(Clock& clock, std::vector<SessionEntry> entries)
    : _clock(clock), _entries(std::move(entries)), _timers(clock) {}

void SessionPlayer::Start() {
    {
        std::lock_guard lock(_mutex);
        if (_started) return;
        _started = true;
        _start = _clock.Now();
    }
    // With no delay, even an entry at 0 ms is posted from the timer.
    _timers.After({}, [this] { PostDue(); });
}

std::size_t SessionPlayer::Posted() const {
    std::lock_guard lock(_mutex);
    return _next;
}

bool SessionPlayer::IsFinished() const {
    std::lock_guard lock(_mutex);
    return _next == _entries.size();
}

void SessionPlayer::PostDue() {
    std::lock_guard lock(_mutex);
    auto dueAt = [this](std::size_t index) {
        return _start + std::chrono::milliseconds{_entries[index].milliseconds};
    };
    const std::chrono::microseconds now = _clock.Now();
    // Posts everything overdue in one go: with entries at 0, 5 and 5 ms and a first call at 5 ms,
    // all three go out.
    for (; _next < _entries.size() && dueAt(_next) <= now; ++_next)
        Engine::Post(std::string(ReceiverTarget::Object), std::string(ReceiverTarget::Method),
                     _entries[_next].message);
    if (_next < _entries.size()) _timers.After(dueAt(_next) - now, [this] { PostDue(); });
}

}  // namespace Kavu::Sim
