#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

// Times from outside (files, command lines) turned into the clock's unit. The clock counts microseconds
// in 64 bits; a time is refused when it is not finite or so long that adding a span to it could overflow.
class ClockTime {
public:
    // About 73,000 years: a quarter of the clock's range, so that a time plus another one still fits.
    static constexpr std::chrono::microseconds kLongest = std::chrono::microseconds::max() / 4;

    // Empty for NaN, infinities and times whose size is beyond kLongest.
    static std::optional<std::chrono::microseconds> FromSeconds(double seconds);
    static std::optional<std::chrono::microseconds> FromMilliseconds(double milliseconds);
    static std::optional<std::chrono::microseconds> FromMilliseconds(std::int64_t milliseconds);
};
