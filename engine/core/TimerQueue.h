#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "engine/core/Clock.h"

// Pending timers ordered by deadline, then by scheduling order. Not synchronised: the clocks lock around it.
class TimerQueue {
public:
    struct Due {
        std::chrono::microseconds deadline;
        std::function<void()> handler;
    };

    Clock::TimerId Add(std::chrono::microseconds deadline, std::function<void()> handler);
    bool Remove(Clock::TimerId id);
    std::optional<std::chrono::microseconds> NextDeadline() const;
    // Takes the earliest timer whose deadline is at or before limit.
    std::optional<Due> PopDue(std::chrono::microseconds limit);
    void Clear();

private:
    using Key = std::pair<std::chrono::microseconds, Clock::TimerId>;
    std::map<Key, std::function<void()>> _byDeadline;
    std::map<Clock::TimerId, std::chrono::microseconds> _deadlineById;
    Clock::TimerId _lastId = 0;
};
