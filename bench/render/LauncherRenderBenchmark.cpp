// One frame of the launcher, with its pictures, drawn headless on Mesa's software renderer: the menu
// open, then the bubble game open with 100 bubbles alive around the head; each at 1280x720 and over both
// eyes of a headset's display (3664x1920). Prints each median's CPU time (all threads) and wall time
// beside the goal of a 90 Hz window, and the heap allocations per frame.
#include <benchmark/benchmark.h>

#include "bench/render/CorePace.h"
#include "bench/render/DrawGoal.h"
#include "bench/shell/BenchLauncher.h"
#include "engine/render/gl/FrameTarget.h"
#include "engine/render/gl/HeadlessContext.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/render/gl/SpriteFile.h"
#include "shell/apps/MenuState.h"

namespace {

// The context first: the renderer and the launcher's frames then draw in it.
struct LauncherPicture {
    HeadlessContext context;
    SceneRenderer renderer;
    FrameTarget view{DrawGoal::kWidth, DrawGoal::kHeight};
    FrameTarget bothEyes{DrawGoal::kBothEyesWidth, DrawGoal::kBothEyesHeight};
    BenchLauncher launcher{SpriteFile::Folder(KAVU_DATA_DIR, LauncherScene::kPixelsPerUnit), true};

    void Draw(const FrameTarget& target) {
        target.Bind();
        renderer.Draw(target.Width(), target.Height());
        glFinish();
    }
};

LauncherPicture& ThePicture() {
    static LauncherPicture picture;
    return picture;
}

void DrawMenu(benchmark::State& state, const FrameTarget LauncherPicture::*target) {
    LauncherPicture& picture = ThePicture();
    if (MenuState::State() != MenuState::Menu::MenuOpen) state.SkipWithError("the menu is not open");
    CorePace::MeasureFrames(state, [&] { picture.Draw(picture.*target); });
}

void DrawBubbles(benchmark::State& state, const FrameTarget LauncherPicture::*target) {
    LauncherPicture& picture = ThePicture();
    if (MenuState::State() != MenuState::Menu::AppOpen) picture.launcher.OpenBubbleGame();
    if (picture.launcher.Bubbles() != BenchLauncher::kBubbles) state.SkipWithError("not 100 bubbles alive");
    CorePace::MeasureFrames(state, [&] { picture.Draw(picture.*target); });
}

void BM_DrawLauncherMenuFrame(benchmark::State& state) {
    DrawMenu(state, &LauncherPicture::view);
}
void BM_DrawLauncherMenuBothEyes(benchmark::State& state) {
    DrawMenu(state, &LauncherPicture::bothEyes);
}
void BM_DrawLauncher100BubblesFrame(benchmark::State& state) {
    DrawBubbles(state, &LauncherPicture::view);
}
void BM_DrawLauncher100BubblesBothEyes(benchmark::State& state) {
    DrawBubbles(state, &LauncherPicture::bothEyes);
}

// Enough repetitions for steady medians on a shared machine; the menu's before the bubble game opens.
constexpr int kRepetitions = 15;
#define KAVU_DRAW_BENCHMARK(name)       \
    BENCHMARK(name)                     \
        ->Unit(benchmark::kMillisecond) \
        ->MeasureProcessCPUTime()       \
        ->Repetitions(kRepetitions)     \
        ->ReportAggregatesOnly(true)
KAVU_DRAW_BENCHMARK(BM_DrawLauncherMenuFrame);
KAVU_DRAW_BENCHMARK(BM_DrawLauncherMenuBothEyes);
KAVU_DRAW_BENCHMARK(BM_DrawLauncher100BubblesFrame);
KAVU_DRAW_BENCHMARK(BM_DrawLauncher100BubblesBothEyes);

void PrintSummary(const MedianReporter& reporter) {
    DrawGoal::PrintSummary(
        reporter,
        {{"BM_DrawLauncherMenuFrame", "launcher menu frame, 1280x720"},
         {"BM_DrawLauncher100BubblesFrame", "launcher with 100 bubbles, 1280x720"},
         {"BM_DrawLauncherMenuBothEyes", "launcher menu, both eyes 3664x1920", false},
         {"BM_DrawLauncher100BubblesBothEyes", "launcher with 100 bubbles, both eyes 3664x1920", false}});
}

}  // namespace

int main(int argc, char** argv) {
    DrawGoal::DrawOnTheMainThreadUnlessTold();
    return MedianReporter::RunAll(argc, argv, PrintSummary);
}
