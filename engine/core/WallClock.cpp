/*
 * Gives the local time of day from a replaceable source, or from the system clock while none is
 * set.
 */
#include "engine/core/WallClock.h"

#include <ctime>
#include <utility>

namespace {

std::function<WallClock::TimeOfDay()>& Source() {
    // Constructed on first use, so callers need not mind static initialisation order.
    static std::function<WallClock::TimeOfDay()> source;
    return source;
}

WallClock::TimeOfDay SystemTimeOfDay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace

WallClock::TimeOfDay WallClock::Now() {
    return Source() ? Source()() : SystemTimeOfDay();
}

void WallClock::SetSource(std::function<TimeOfDay()> source) {
    Source() = std::move(source);
}
