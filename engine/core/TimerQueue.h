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
        Clock::Micros deadline;
        std::function<void()> handler;
    };

    Clock::TimerId Add(Clock::Micros deadline, std::function<void()> handler);
    bool Remove(Clock::TimerId id);
    std::optional<Clock::Micros> NextDeadline() const;
    // Takes the earliest timer whose deadline is at or before limit.
    std::optional<Due> PopDue(Clock::Micros limit);
    void Clear();

private:
    using Key = std::pair<Clock::Micros, Clock::TimerId>;
    std::map<Key, std::function<void()>> _byDeadline;
    std::map<Clock::TimerId, Clock::Micros> _deadlineById;
    Clock::TimerId _lastId = 0;
};
