/*
 * Measures a run from the object's construction and words the result as one sentence. The member
 * Report reads both clocks and passes the figures to the static one, which does the formatting and
 * depends on its arguments alone.
 */
#include "apps/demo/RunCost.h"

#include <algorithm>
#include <cstdio>

RunCost::RunCost() : _wallStart(std::chrono::steady_clock::now()), _cpuStart(std::clock()) {}

std::string RunCost::Report(double virtualSeconds, int notifications, double drawingCpuSeconds) const {
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - _wallStart).count();
    const double cpu = static_cast<double>(std::clock() - _cpuStart) / CLOCKS_PER_SEC;
    return Report(virtualSeconds, notifications, wall, cpu, drawingCpuSeconds);
}

std::string RunCost::Report(double virtualSeconds, int notifications, double wallSeconds, double cpuSeconds,
                            double drawingCpuSeconds) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "Ran %.1f s of virtual time in %.2f s of wall time and %.2f s of CPU time", virtualSeconds,
                  wallSeconds, cpuSeconds);
    std::string report = text;
    // A drawing time of zero leaves this clause out, and the remark at the end of the sentence
    // with it.
    if (drawingCpuSeconds > 0.0) {
        std::snprintf(text, sizeof text, " (%.2f s of it drawing the picture)", drawingCpuSeconds);
        report += text;
    }
    // The test also guards the division. With 3.0 s of CPU time, 1.0 s of it drawing, and 40000
    // notifications, the figure is 2.0 * 1e6 / 40000 = 50.0 us; the max keeps it from going below
    // zero.
    if (notifications > 0) {
        std::snprintf(text, sizeof text, ": %.1f us of CPU per notification%s",
                      std::max(0.0, cpuSeconds - drawingCpuSeconds) * 1e6 / notifications,
                      drawingCpuSeconds > 0.0 ? ", the drawing aside" : "");
        report += text;
    }
    return report + ".\n";
}
