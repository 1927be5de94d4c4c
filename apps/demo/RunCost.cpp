#include "apps/demo/RunCost.h"

#include <cstdio>

RunCost::RunCost() : _wallStart(std::chrono::steady_clock::now()), _cpuStart(std::clock()) {}

std::string RunCost::Report(double virtualSeconds, int notifications) const {
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - _wallStart).count();
    const double cpu = static_cast<double>(std::clock() - _cpuStart) / CLOCKS_PER_SEC;
    char text[160];
    std::snprintf(text, sizeof text,
                  "Ran %.1f s of virtual time in %.2f s of wall time and %.2f s of CPU time", virtualSeconds,
                  wall, cpu);
    std::string report = text;
    if (notifications > 0) {
        std::snprintf(text, sizeof text, ": %.1f us of CPU per notification", cpu * 1e6 / notifications);
        report += text;
    }
    return report + ".\n";
}
