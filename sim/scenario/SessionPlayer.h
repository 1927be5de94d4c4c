#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

#include "engine/core/Clock.h"
#include "sim/radio/TimerGroup.h"
#include "sim/scenario/SessionEntry.h"

namespace Kavu::Sim {

// Replays a recorded session without any device: posts each message to the receiver at its time, counted
// from Start, from the clock's worker thread as the plugin would. Thread-safe.
class SessionPlayer {
public:
    SessionPlayer(Clock& clock, std::vector<SessionEntry> entries);

    // Starts the replay; later calls do nothing.
    void Start();
    std::size_t Posted() const;
    bool IsFinished() const;

private:
    void PostDue();

    Clock& _clock;
    const std::vector<SessionEntry> _entries;
    mutable std::mutex _mutex;
    bool _started = false;
    std::chrono::microseconds _start{};
    std::size_t _next = 0;
    // Last member: destroyed first, so no post runs on a half-destroyed player.
    TimerGroup _timers;
};

}  // namespace Kavu::Sim
