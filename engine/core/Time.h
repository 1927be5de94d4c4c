#pragma once

#include "engine/core/Clock.h"

// Frame time of the running engine, and the clock that drives both frames and one-shot timers.
class Time {
public:
    // Seconds from the engine's start to the start of the current frame.
    static float time();
    // The same in double precision, exact to the clock's microsecond for any run length.
    static double timeAsDouble();
    // Seconds between the starts of the previous and the current frame.
    static float deltaTime();
    static int frameCount();
    // Seconds since the clock started, read now rather than at the start of the frame.
    static float realtimeSinceStartup();

    // The engine's clock; a process-wide real clock when no engine has set one.
    static Clock& clock();
    static void SetClock(Clock* clock);

    // Called by the engine at the start of every frame.
    static void BeginFrame(std::chrono::microseconds now);
    static void Reset(std::chrono::microseconds now);
};
