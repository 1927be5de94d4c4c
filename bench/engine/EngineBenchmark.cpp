// The engine stand-in's hot facilities: ray casts against the shell's widgets and the tween step. Prints
// each median (CPU time) beside its goal.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/MedianReporter.h"

namespace {

struct Goal {
    const char* benchmark;
    const char* what;
    double goalMicroseconds;  // 0 for none
};

constexpr Goal kGoals[] = {
    {"BM_RaycastStill/100", "ray cast, 100 colliders still", 0.0},
    {"BM_RaycastStill/1000", "ray cast, 1,000 colliders still", 0.0},
    {"BM_RaycastStill/10000", "ray cast, 10,000 colliders still", 1.0},
    {"BM_RaycastMoving/100", "ray cast, 100 colliders, one moved", 0.0},
    {"BM_RaycastMoving/1000", "ray cast, 1,000 colliders, one moved", 0.0},
    {"BM_RaycastMoving/10000", "ray cast, 10,000 colliders, one moved", 1.0},
    {"BM_TweenStepHundredTweens", "tween step with 100 live tweens", 0.0},
};

void PrintSummary(const MedianReporter& reporter) {
    std::printf("\nMedians of this run (CPU time):\n");
    for (const Goal& goal : kGoals) {
        const auto median = reporter.Of(goal.benchmark);
        if (!median) continue;  // filtered out or failed
        const double micros = median->cpuNanoseconds / 1000.0;
        std::printf("  %-40s %8.3f us, %g heap allocations", goal.what, micros, median->allocations);
        if (goal.goalMicroseconds > 0.0)
            std::printf(" (goal at most %.0f us of CPU time: %s)", goal.goalMicroseconds,
                        micros <= goal.goalMicroseconds ? "met" : "missed");
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    return MedianReporter::RunAll(argc, argv, PrintSummary);
}
