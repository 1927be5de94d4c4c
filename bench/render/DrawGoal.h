#pragma once

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "bench/MedianReporter.h"
#include "bench/render/CorePace.h"

// What the render benchmarks draw at, and the goal of a 90 Hz window on a software renderer.
struct DrawGoal {
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;
    // Both eyes of a headset's display, side by side.
    static constexpr int kBothEyesWidth = 3664;
    static constexpr int kBothEyesHeight = 1920;
    static constexpr double kMilliseconds = 8.0;

    // The goal is judged on the frame's whole work on one core: unless LP_NUM_THREADS says otherwise, the
    // software renderer draws on the main thread alone, so that the CPU time is the frame's cost and load
    // on other cores leaves it be. With threads of its own the frame's time on the wall is the figure to
    // read, and the CPU time of all threads adds what they spend handing the work around.
    static void DrawOnTheMainThreadUnlessTold() { setenv("LP_NUM_THREADS", "0", 0); }

    // Each benchmark's median CPU time of all threads (in milliseconds, the benchmarks' unit), its time
    // on the wall and its allocations per frame: the goal is a CPU time under kMilliseconds, drawn on the
    // main thread, with no heap allocation. Drawn on the main thread alone, each also gives the core's
    // pace in the same repetition (CorePace) and the frame's time in its passes, which tells a run slowed
    // by the host from a frame that costs more. Rows name a benchmark and what it draws; rows not judged
    // are shown for comparison.
    struct Row {
        const char* benchmark;
        const char* what;
        bool judged = true;
    };

    static void PrintSummary(const MedianReporter& reporter, std::initializer_list<Row> rows) {
        const char* threads = std::getenv("LP_NUM_THREADS");
        const bool alone = threads && std::atoi(threads) == 0;
        std::printf(
            "\nMedians of this run, on CPU time of all threads and on the wall (the software renderer "
            "with %s threads beside the main one):\n",
            threads ? threads : "its own count of");
        if (alone)
            std::printf(
                "(with the core's pace: a fixed pass over a block of the core's own cache, timed between "
                "frames; where the host lends the core to other work too, frame and pass slow down together, "
                "so the frame in passes is what compares across runs)\n");
        for (const Row& row : rows) {
            const auto median = reporter.Of(row.benchmark);
            if (!median) continue;  // filtered out or failed
            const double cpu = median->cpuNanoseconds;
            std::printf("  %-46s CPU %7.3f ms, wall %7.3f ms, %g heap allocations", row.what, cpu,
                        median->nanoseconds, median->allocations);
            if (row.judged && alone) {
                const bool met = cpu < kMilliseconds && median->allocations == 0.0;
                std::printf(" (goal: CPU under %.0f ms and none: %s)", kMilliseconds, met ? "met" : "missed");
            } else if (row.judged) {
                std::printf(" (goal judged with LP_NUM_THREADS=0)");
            }
            std::printf("\n");
            const auto pace = median->counters.find(CorePace::kCounter);
            if (alone && pace != median->counters.end() && pace->second > 0.0)
                std::printf("  %-46s core pace %5.1f us a pass: the frame takes %4.0f passes\n", "",
                            pace->second, 1000.0 * cpu / pace->second);
        }
    }
};
