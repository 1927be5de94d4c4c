#pragma once

#include <functional>

// The local wall-clock time of day, as the system's clock and time zone give it; a test or the demo
// may put another source in its place. Main thread only.
class WallClock {
public:
    struct TimeOfDay {
        int hour = 0;    // 0..23
        int minute = 0;  // 0..59
        int second = 0;  // 0..60 (a leap second)
    };

    static TimeOfDay Now();
    // Replaces the system clock; an empty source restores it.
    static void SetSource(std::function<TimeOfDay()> source);
};
