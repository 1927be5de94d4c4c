// One frame of the whole launcher: every component of its scene, the menu open and nothing happening,
// then with the bubble game open and 100 bubbles alive. The watch manager holds no Watch (no location
// permission), so no stream reaches the frame and the shell reads a disconnected watch.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/MeasureWithAllocations.h"
#include "bench/MedianReporter.h"
#include "bench/shell/BenchLauncher.h"
#include "shell/apps/MenuState.h"

namespace {

constexpr int kBubbles = BenchLauncher::kBubbles;

BenchLauncher& TheLauncher() {
    static BenchLauncher launcher;
    return launcher;
}

void BM_LauncherFrameIdle(benchmark::State& state) {
    BenchLauncher& launcher = TheLauncher();
    if (MenuState::State() != MenuState::Menu::MenuOpen) state.SkipWithError("the menu is not open");
    MeasureWithAllocations(state, [&] { launcher.Frame(); });
}

void BM_LauncherFrame100Bubbles(benchmark::State& state) {
    BenchLauncher& launcher = TheLauncher();
    if (MenuState::State() != MenuState::Menu::AppOpen) launcher.OpenBubbleGame();
    if (launcher.Bubbles() != kBubbles) state.SkipWithError("not 100 bubbles alive");
    MeasureWithAllocations(state, [&] { launcher.Frame(); });
}

}  // namespace

constexpr int kRepetitions = 15;
BENCHMARK(BM_LauncherFrameIdle)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_LauncherFrame100Bubbles)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

namespace {

constexpr double kGoalNanoseconds = 50'000.0;

void PrintSummary(const MedianReporter& reporter) {
    std::printf("\nMedians of this run (goal: under %.0f us and no heap allocation per frame):\n",
                kGoalNanoseconds / 1000.0);
    for (const char* name : {"BM_LauncherFrameIdle", "BM_LauncherFrame100Bubbles"}) {
        const auto median = reporter.Of(name);
        if (!median) continue;  // filtered out or failed
        const bool met = median->nanoseconds < kGoalNanoseconds && median->allocations == 0.0;
        std::printf("  %-28s %8.2f us per frame, %g heap allocations per frame: %s\n", name,
                    median->nanoseconds / 1000.0, median->allocations, met ? "met" : "missed");
    }
}

}  // namespace

int main(int argc, char** argv) {
    return MedianReporter::RunAll(argc, argv, PrintSummary);
}
