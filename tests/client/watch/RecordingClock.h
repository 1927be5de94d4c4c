/*
 * Adds a record of requested delays to the virtual clock, so a test can ask whether a certain
 * timeout was set.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/VirtualClock.h"

// Virtual time that remembers the delay of every timer scheduled on it.
class RecordingClock : public VirtualClock {
public:
    TimerId Schedule(std::chrono::microseconds delay, std::function<void()> handler) override {
        {
            // Held only for the record and released before the base class is called.
            std::lock_guard lock(_mutex);
            _delays.push_back(delay);
        }
        return VirtualClock::Schedule(delay, std::move(handler));
    }

    bool Scheduled(std::chrono::microseconds delay) const {
        std::lock_guard lock(_mutex);
        // Needs an exact match, and also finds timers that have already fired.
        return std::find(_delays.begin(), _delays.end(), delay) != _delays.end();
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::chrono::microseconds> _delays;
};
