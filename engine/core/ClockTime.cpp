/*
 * Converts seconds or milliseconds to whole microseconds and gives nothing for a time beyond
 * kLongest in either direction. The double forms share FromMicros, which rounds and checks before
 * it converts; the integer form never passes through a double, so it loses no precision.
 */
#include "engine/core/ClockTime.h"

#include <cmath>

namespace {

std::optional<std::chrono::microseconds> FromMicros(double micros) {
    // Halves round away from zero: 1.5 becomes 2 and -1.5 becomes -2.
    micros = std::round(micros);
    // Compared as a double first: converting a value out of range to an integer is undefined.
    if (!std::isfinite(micros) || std::fabs(micros) > static_cast<double>(ClockTime::kLongest.count()))
        return std::nullopt;
    return std::chrono::microseconds{static_cast<std::int64_t>(micros)};
}

}  // namespace

std::optional<std::chrono::microseconds> ClockTime::FromSeconds(double seconds) {
    return FromMicros(seconds * 1e6);
}

std::optional<std::chrono::microseconds> ClockTime::FromMilliseconds(double milliseconds) {
    return FromMicros(milliseconds * 1e3);
}

std::optional<std::chrono::microseconds> ClockTime::FromMilliseconds(std::int64_t milliseconds) {
    constexpr std::int64_t kLongestMillis = kLongest.count() / 1000;
    // Compared in milliseconds, because the conversion below multiplies by 1000 and could
    // overflow.
    if (milliseconds > kLongestMillis || milliseconds < -kLongestMillis) return std::nullopt;
    return std::chrono::milliseconds{milliseconds};
}
