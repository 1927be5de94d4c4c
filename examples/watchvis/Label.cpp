#include "examples/watchvis/Label.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <utility>

namespace Kavu::Examples {

std::string Label::F4(float value) {
    // Written every frame for every label, so the common range skips to_chars, whose fixed precision
    // goes through printf. A float times 10^4 is exact in a double, and rint rounds it half to even, as
    // to_chars rounds the exact value.
    constexpr double kLargestFast = 1e12;
    if (std::isfinite(value) && std::fabs(value) < kLargestFast) {
        const auto scaled =
            static_cast<std::uint64_t>(std::rint(std::fabs(static_cast<double>(value)) * 1e4));
        std::array<char, 24> buffer{};
        char* begin = buffer.data() + buffer.size();
        std::uint64_t rest = scaled;
        for (int digit = 0; digit < 4; ++digit, rest /= 10) *--begin = static_cast<char>('0' + rest % 10);
        *--begin = '.';
        do {
            *--begin = static_cast<char>('0' + rest % 10);
            rest /= 10;
        } while (rest != 0);
        if (std::signbit(value)) *--begin = '-';
        return std::string(begin, buffer.data() + buffer.size());
    }
    // to_chars never consults the locale; 64 characters hold any float in fixed notation.
    std::array<char, 64> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 4);
    return std::string(buffer.data(), result.ptr);
}

void Label::Show(const Ref<Text>& label, std::string content) {
    if (label) label->SetContent(std::move(content));
}

void Label::Tint(const Ref<Text>& label, Color color) {
    if (label) label->SetColor(color);
}

}  // namespace Kavu::Examples
