#pragma once

#include "engine/core/WallClock.h"

// While it lives, the wall clock that scenes read (the launcher's status bar) shows a fixed time of day
// advanced by the engine's frame time, so that a virtual run shows the same clock every time it runs.
class VirtualTimeOfDay {
public:
    static constexpr WallClock::TimeOfDay kStart{9, 30, 0};

    explicit VirtualTimeOfDay(WallClock::TimeOfDay start = kStart);
    ~VirtualTimeOfDay();
    VirtualTimeOfDay(const VirtualTimeOfDay&) = delete;
    VirtualTimeOfDay& operator=(const VirtualTimeOfDay&) = delete;

    // The time of day that many seconds after start, round the clock.
    static WallClock::TimeOfDay After(WallClock::TimeOfDay start, double seconds);
};
