#include "examples/watchvis/Label.h"

#include <array>
#include <charconv>
#include <utility>

namespace Kavu::Examples {

std::string Label::F4(float value) {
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
