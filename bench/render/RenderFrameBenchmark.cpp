// One frame of the sensor scene drawn headless at 1280x720 on Mesa's software renderer, with and without
// reading the pixels back. Prints each median beside the goal of a 90 Hz window, and the heap
// allocations per frame.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/MeasureWithAllocations.h"
#include "bench/MedianReporter.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/VirtualClock.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/HeadlessView.h"
#include "examples/watchvis/SensorScene.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr double kGoalMilliseconds = 8.0;

// The sensor scene with no watch, seen from the origin as the demo's headset does.
class SensorSceneView {
public:
    SensorSceneView() {
        SceneObject& eye = _engine.CreateObject("Main Camera");
        eye.AddComponent<Camera>().isMain = true;
        Kavu::Examples::BuildSensorScene(_engine,
                                         _engine.CreateObject("WatchManager").AddComponent<WatchManager>());
        for (int frame = 0; frame < 3; ++frame) _engine.Step();
    }

    HeadlessView& View() { return _view; }

private:
    VirtualClock _clock;
    Engine _engine{_clock};
    HeadlessView _view{kWidth, kHeight};
};

void BM_DrawSensorSceneFrame(benchmark::State& state) {
    SensorSceneView scene;
    MeasureWithAllocations(state, [&] { scene.View().Draw(); });
}
// Enough repetitions for steady medians on a shared machine.
constexpr int kRepetitions = 15;
BENCHMARK(BM_DrawSensorSceneFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

void BM_CaptureSensorSceneFrame(benchmark::State& state) {
    SensorSceneView scene;
    MeasureWithAllocations(state, [&] { benchmark::DoNotOptimize(scene.View().Capture().Data()); });
}
BENCHMARK(BM_CaptureSensorSceneFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

void PrintSummary(const MedianReporter& reporter) {
    std::printf("\nMedians of this run (%dx%d):\n", kWidth, kHeight);
    const std::pair<const char*, const char*> rows[] = {
        {"BM_DrawSensorSceneFrame", "sensor scene frame drawn"},
        {"BM_CaptureSensorSceneFrame", "sensor scene frame drawn and read back"},
    };
    for (const auto& [benchmark, what] : rows) {
        const auto median = reporter.Of(benchmark);
        if (!median) continue;  // filtered out or failed
        // In the benchmarks' own unit.
        const double millis = median->nanoseconds;
        std::printf("  %-40s %7.3f ms, %g heap allocations (goal under %.0f ms: %s)\n", what, millis,
                    median->allocations, kGoalMilliseconds, millis < kGoalMilliseconds ? "met" : "missed");
    }
}

}  // namespace

int main(int argc, char** argv) {
    return MedianReporter::RunAll(argc, argv, PrintSummary);
}
