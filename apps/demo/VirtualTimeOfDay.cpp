/*
 * Feeds the wall clock from the engine's frame time; the source captures start by value, so it
 * needs nothing from this object.
 */
#include "apps/demo/VirtualTimeOfDay.h"

#include <cmath>

#include "engine/core/Time.h"

VirtualTimeOfDay::VirtualTimeOfDay(WallClock::TimeOfDay start) {
    WallClock::SetSource([start] { return After(start, Time::time()); });
}

VirtualTimeOfDay::~VirtualTimeOfDay() {
    WallClock::SetSource(nullptr);
}

WallClock::TimeOfDay VirtualTimeOfDay::After(WallClock::TimeOfDay start, double seconds) {
    constexpr long kDay = 24 * 60 * 60;
    const long startSeconds = (start.hour * 60L + start.minute) * 60L + start.second;
    // The remainder wraps at midnight: 23:59:50 plus 15.7 s is 86390 + 15 = 86405, which leaves 5,
    // or 00:00:05.
    const long now = (startSeconds + static_cast<long>(std::floor(seconds))) % kDay;
    return {static_cast<int>(now / 3600), static_cast<int>(now / 60 % 60), static_cast<int>(now % 60)};
}
