// One frame of the whole launcher: every component of its scene, the menu open and nothing happening,
// then with the bubble game open and 100 bubbles alive. The watch manager holds no Watch (no location
// permission), so no stream reaches the frame and the shell reads a disconnected watch.
#include <benchmark/benchmark.h>

#include "bench/MeasureWithAllocations.h"
#include "bench/MedianReporter.h"
#include "bench/shell/BenchLauncher.h"
#include "bench/shell/FrameGoal.h"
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

void PrintSummary(const MedianReporter& reporter) {
    FrameGoal::PrintSummary(reporter, 10'000.0, {"BM_LauncherFrameIdle", "BM_LauncherFrame100Bubbles"});
}

}  // namespace

int main(int argc, char** argv) {
    return MedianReporter::RunAll(argc, argv, PrintSummary);
}
