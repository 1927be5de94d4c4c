// One frame of the sensor scene drawn headless at 1280x720 on Mesa's software renderer, with and without
// reading the pixels back. Prints each median's CPU time (all threads) and wall time beside the goal of
// a 90 Hz window, and the heap allocations per frame.
#include <benchmark/benchmark.h>

#include "bench/render/CorePace.h"
#include "bench/render/DrawGoal.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/VirtualClock.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/HeadlessView.h"
#include "examples/watchvis/SensorScene.h"

namespace {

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
    HeadlessView _view{DrawGoal::kWidth, DrawGoal::kHeight};
};

void BM_DrawSensorSceneFrame(benchmark::State& state) {
    SensorSceneView scene;
    CorePace::MeasureFrames(state, [&] { scene.View().Draw(); });
}
// Enough repetitions for steady medians on a shared machine.
constexpr int kRepetitions = 15;
BENCHMARK(BM_DrawSensorSceneFrame)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

void BM_CaptureSensorSceneFrame(benchmark::State& state) {
    SensorSceneView scene;
    CorePace::MeasureFrames(state, [&] { benchmark::DoNotOptimize(scene.View().Capture().Data()); });
}
BENCHMARK(BM_CaptureSensorSceneFrame)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

void PrintSummary(const MedianReporter& reporter) {
    DrawGoal::PrintSummary(reporter,
                           {{"BM_DrawSensorSceneFrame", "sensor scene frame, 1280x720"},
                            {"BM_CaptureSensorSceneFrame", "sensor scene frame read back, 1280x720"}});
}

}  // namespace

int main(int argc, char** argv) {
    DrawGoal::DrawOnTheMainThreadUnlessTold();
    return MedianReporter::RunAll(argc, argv, PrintSummary);
}
