#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "engine/render/Text.h"

namespace Kavu::Examples {

// How the visualizers write on their text labels; a label that is not set is skipped.
class Label {
public:
    // Fixed point with exactly four decimals and a '.' separator, whatever the process locale
    // ("9.8100"); a negative value that rounds to zero keeps its sign ("-0.0000").
    static std::string F4(float value);

    static void Show(const Ref<Text>& label, std::string content);
    static void ShowF4(const Ref<Text>& label, float value) { Show(label, F4(value)); }
    static void Tint(const Ref<Text>& label, Color color);
};

}  // namespace Kavu::Examples
