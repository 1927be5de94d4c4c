// The engine stand-in's hot facilities: a ray cast against the shell's widgets and the tween step. Prints
// each median beside its goal.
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
    {"BM_RaycastThousandColliders", "ray cast against 1,000 colliders", 20.0},
    {"BM_TweenStepHundredTweens", "tween step with 100 live tweens", 0.0},
};

void PrintSummary(const MedianReporter& reporter) {
    std::printf("\nMedians of this run:\n");
    for (const Goal& goal : kGoals) {
        const auto median = reporter.Of(goal.benchmark);
        if (!median) continue;  // filtered out or failed
        const double micros = median->nanoseconds / 1000.0;
        std::printf("  %-40s %8.2f us, %g heap allocations", goal.what, micros, median->allocations);
        if (goal.goalMicroseconds > 0.0)
            std::printf(" (goal under %.0f us: %s)", goal.goalMicroseconds,
                        micros < goal.goalMicroseconds ? "met" : "missed");
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    return MedianReporter::RunAll(argc, argv, PrintSummary);
}
