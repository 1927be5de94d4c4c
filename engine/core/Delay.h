#pragma once

#include <chrono>

#include "engine/core/Coroutine.h"

// co_await Delay(500ms): the coroutine continues in the first frame at least that long after now on the
// engine's clock; the frames in between run as usual.
class Delay {
public:
    template <class Rep, class Period>
    explicit Delay(std::chrono::duration<Rep, Period> delay)
        : _delay(std::chrono::duration_cast<std::chrono::microseconds>(delay)) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle waiting) const;
    void await_resume() const noexcept {}

private:
    std::chrono::microseconds _delay;
};
