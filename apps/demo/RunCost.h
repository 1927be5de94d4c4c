#pragma once

#include <chrono>
#include <ctime>
#include <string>

// What a run cost from its start: wall time and the process's CPU time (every thread), with the CPU time
// per notification, the figure that shows whether a long virtual run stays cheap. The CPU time of drawing
// a picture is told apart and left out of that figure.
class RunCost {
public:
    RunCost();
    std::string Report(double virtualSeconds, int notifications, double drawingCpuSeconds = 0.0) const;
    static std::string Report(double virtualSeconds, int notifications, double wallSeconds, double cpuSeconds,
                              double drawingCpuSeconds);

private:
    const std::chrono::steady_clock::time_point _wallStart;
    const std::clock_t _cpuStart;
};
