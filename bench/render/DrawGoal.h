#pragma once

#include <cstdio>
#include <initializer_list>
#include <utility>

#include "bench/MedianReporter.h"

// What the render benchmarks draw at, and the goal of a 90 Hz window on a software renderer.
struct DrawGoal {
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;
    static constexpr double kMilliseconds = 8.0;

    // Each benchmark's median CPU time (in milliseconds, the benchmarks' unit) and allocations per frame
    // beside the goal: under kMilliseconds with no heap allocation. Rows name a benchmark and what it draws.
    static void PrintSummary(const MedianReporter& reporter,
                             std::initializer_list<std::pair<const char*, const char*>> rows) {
        std::printf("\nMedians of this run (%dx%d, CPU time):\n", kWidth, kHeight);
        for (const auto& [benchmark, what] : rows) {
            const auto median = reporter.Of(benchmark);
            if (!median) continue;  // filtered out or failed
            const double millis = median->cpuNanoseconds;
            const bool met = millis < kMilliseconds && median->allocations == 0.0;
            std::printf("  %-40s %7.3f ms, %g heap allocations (goal under %.0f ms and none: %s)\n", what,
                        millis, median->allocations, kMilliseconds, met ? "met" : "missed");
        }
    }
};
