#pragma once

#include <cstdio>
#include <initializer_list>

#include "bench/MedianReporter.h"

// The shell benchmarks' summary: each frame's median CPU time beside a goal of under goalNanoseconds with
// no heap allocation.
struct FrameGoal {
    static void PrintSummary(const MedianReporter& reporter, double goalNanoseconds,
                             std::initializer_list<const char*> benchmarks) {
        std::printf(
            "\nMedians of this run (CPU time; goal: under %.0f us and no heap allocation per frame):\n",
            goalNanoseconds / 1000.0);
        for (const char* name : benchmarks) {
            const auto median = reporter.Of(name);
            if (!median) continue;  // filtered out or failed
            const bool met = median->cpuNanoseconds < goalNanoseconds && median->allocations == 0.0;
            std::printf("  %-28s %8.2f us per frame, %g heap allocations per frame: %s\n", name,
                        median->cpuNanoseconds / 1000.0, median->allocations, met ? "met" : "missed");
        }
    }
};
