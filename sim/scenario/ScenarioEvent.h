#pragma once

#include "engine/core/Clock.h"

namespace Kavu::Sim {

// One timed event of a scenario; times count from the start of the watch's stream.
struct ScenarioEvent {
    enum class Kind {
        Tap,
        Clench,
        TouchBegin,
        TouchMove,
        TouchEnd,
        // value: the step.
        Rotary,
        // value: the button's id.
        Button,
        // degrees over duration: the forearm rolls.
        Turn,
        // value: the Update.Signal number.
        Signal,
        // The watch drops out of range.
        LinkLoss,
        // The watch ends the link itself.
        HangUp,
    };

    std::chrono::microseconds at{};
    Kind kind = Kind::Tap;
    // Touch position in the watch's screen coordinates.
    float x = 0.0f;
    float y = 0.0f;
    int value = 0;
    float degrees = 0.0f;
    std::chrono::microseconds duration{};
};

}  // namespace Kavu::Sim
