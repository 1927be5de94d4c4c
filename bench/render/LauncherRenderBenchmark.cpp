// One frame of the launcher, with its pictures, drawn headless at 1280x720 on Mesa's software renderer:
// the menu open, then the bubble game open with 100 bubbles alive around the head. Prints each median
// beside the goal of a 90 Hz window, and the heap allocations per frame.
#include <benchmark/benchmark.h>

#include "bench/MeasureWithAllocations.h"
#include "bench/MedianReporter.h"
#include "bench/render/DrawGoal.h"
#include "bench/shell/BenchLauncher.h"
#include "engine/render/gl/HeadlessView.h"
#include "engine/render/gl/SpriteFile.h"
#include "shell/apps/MenuState.h"

namespace {

// The view first: the launcher's frames then draw into its context.
struct LauncherPicture {
    HeadlessView view{DrawGoal::kWidth, DrawGoal::kHeight};
    BenchLauncher launcher{SpriteFile::Folder(KAVU_DATA_DIR, LauncherScene::kPixelsPerUnit), true};
};

LauncherPicture& TheView() {
    static LauncherPicture view;
    return view;
}

void BM_DrawLauncherMenuFrame(benchmark::State& state) {
    LauncherPicture& view = TheView();
    if (MenuState::State() != MenuState::Menu::MenuOpen) state.SkipWithError("the menu is not open");
    MeasureWithAllocations(state, [&] { view.view.Draw(); });
}

void BM_DrawLauncher100BubblesFrame(benchmark::State& state) {
    LauncherPicture& view = TheView();
    if (MenuState::State() != MenuState::Menu::AppOpen) view.launcher.OpenBubbleGame();
    if (view.launcher.Bubbles() != BenchLauncher::kBubbles) state.SkipWithError("not 100 bubbles alive");
    MeasureWithAllocations(state, [&] { view.view.Draw(); });
}

// Enough repetitions for steady medians on a shared machine.
constexpr int kRepetitions = 15;
BENCHMARK(BM_DrawLauncherMenuFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DrawLauncher100BubblesFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

void PrintSummary(const MedianReporter& reporter) {
    DrawGoal::PrintSummary(reporter,
                           {{"BM_DrawLauncherMenuFrame", "launcher menu frame drawn"},
                            {"BM_DrawLauncher100BubblesFrame", "launcher frame with 100 bubbles drawn"}});
}

}  // namespace

int main(int argc, char** argv) {
    return MedianReporter::RunAll(argc, argv, PrintSummary);
}
