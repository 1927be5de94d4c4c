#pragma once

#include <benchmark/benchmark.h>

#include <time.h>

#include <cstddef>
#include <vector>

#include "bench/MeasureWithAllocations.h"

// How fast the core runs while the frames are drawn: a fixed read-modify-write pass over a block that
// fits the core's own cache, timed on the thread's CPU clock after each frame, outside the frame's time.
// On a virtual machine whose host lends the physical core to other work as well, the core's caches and
// units run up to twice as slow for seconds to minutes at a time, with no steal time to show for it, and
// a software renderer's frame, drawn tile by tile in that cache, slows with them: across those swings
// the frame's time in passes holds within about a tenth, its time in milliseconds does not.
class CorePace {
public:
    static constexpr const char* kCounter = "core_pace_us";

    // Draws one frame per iteration, as MeasureWithAllocations times a body, with one pass after each;
    // reports the passes' mean time, in microseconds, as kCounter.
    template <class Draw>
    static void MeasureFrames(benchmark::State& state, Draw&& draw) {
        CorePace pace;
        MeasureWithAllocations(state, draw, [&] { pace.Pass(); });
        state.counters[kCounter] =
            benchmark::Counter(1e6 * pace._seconds, benchmark::Counter::kAvgIterations);
    }

private:
    // A quarter of a core's own second-level cache, so that it stays there whatever else the core keeps;
    // eight rounds over one word in four.
    static constexpr std::size_t kWords = 64 * 1024;
    static constexpr int kRounds = 8;

    static double ThreadSeconds() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
    }

    void Pass() {
        const double start = ThreadSeconds();
        unsigned sum = 0;
        for (int round = 0; round < kRounds; ++round)
            for (std::size_t i = 0; i < _words.size(); i += 4) {
                sum += _words[i];
                _words[i] = sum;
            }
        benchmark::DoNotOptimize(sum);
        _seconds += ThreadSeconds() - start;
    }

    std::vector<unsigned> _words = std::vector<unsigned>(kWords, 1);
    double _seconds = 0;
};
