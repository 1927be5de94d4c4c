#pragma once

#include "engine/core/Coroutine.h"

// co_await NextFrame(): gives the frame back; the coroutine continues in the next frame.
class NextFrame {
public:
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle waiting) const;
    void await_resume() const noexcept {}
};
