#pragma once

#include <cstdint>

#include "engine/tween/Ease.h"

// Names one tween so that it can be shaped right after it is made:
// Tween::ScaleLocal(icon, Vector3::one(), 0.1f).SetEase(Ease::InOutSine).SetDelay(0.02f). A handle whose
// tween has ended changes nothing.
class TweenHandle {
public:
    // Made by Tween, naming the tween with that number.
    explicit TweenHandle(std::uint64_t id) : _id(id) {}

    TweenHandle& SetEase(Ease ease);
    // Seconds of frame time before the tween starts; its start value is read when it starts.
    TweenHandle& SetDelay(float seconds);
    // Goes to the target and back to the start value `loops` times (forever when negative), each way
    // taking the duration.
    TweenHandle& SetLoopPingPong(int loops = -1);
    bool IsActive() const;

private:
    std::uint64_t _id;
};
