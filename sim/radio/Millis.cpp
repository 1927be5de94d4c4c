/*
 * Converts between microsecond times and decimal millisecond text.
 */
#include "sim/radio/Millis.h"

#include <charconv>
#include <system_error>

#include "engine/core/ClockTime.h"

namespace Kavu::Sim {

std::string Millis::Format(std::chrono::microseconds time) {
    std::string text = std::to_string(time.count() / 1000);
    const auto fraction = time.count() % 1000;
    if (fraction == 0) return text;
    std::string digits = std::to_string(fraction);
    // Leading zeros keep the place value: 1050 µs leaves fraction 50, padded to "050" and trimmed
    // to "05", giving "1.05".
    digits.insert(0, 3 - digits.size(), '0');
    digits.erase(digits.find_last_not_of('0') + 1);
    return text + "." + digits;
}

std::optional<std::chrono::microseconds> Millis::Parse(std::string_view text) {
    double millis = 0.0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), millis, std::chars_format::fixed);
    // Parsing must use up the whole text, so "5ms" is refused.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return ClockTime::FromMilliseconds(millis);
}

}  // namespace Kavu::Sim
