// One step of the tweening facility with 100 live tweens, as many as a busy shell frame has.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/MeasureWithAllocations.h"
#include "bench/engine/EngineBenchmark.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/VirtualClock.h"
#include "engine/tween/Tween.h"

namespace {

void BM_TweenStepHundredTweens(benchmark::State& state) {
    VirtualClock clock;
    Engine engine{clock};
    float sink = 0.0f;
    for (int i = 0; i < 100; ++i) {
        SceneObject& object = SceneObject::Create("icon");
        // A mix of what the shell animates, looping so that none ends while measured.
        switch (i % 4) {
            case 0:
                Tween::ScaleLocal(object, Vector3::zero(), 0.5f).SetEase(Ease::InOutSine).SetLoopPingPong();
                break;
            case 1:
                Tween::MoveLocalX(object, 1.0f, 0.5f).SetEase(Ease::InOutSine).SetLoopPingPong();
                break;
            case 2:
                Tween::RotateLocal(object, {0.0f, 90.0f, 0.0f}, 0.5f).SetEase(Ease::Punch).SetLoopPingPong();
                break;
            default:
                Tween::Value(object, 1.0f, 0.0f, 3.0f, [&sink](float v) { sink = v; }).SetLoopPingPong();
        }
    }
    engine.Step();
    MeasureWithAllocations(state, [] { Tween::Advance(); });
    benchmark::DoNotOptimize(sink);
}

}  // namespace

BENCHMARK(BM_TweenStepHundredTweens)->Repetitions(kEngineRepetitions)->ReportAggregatesOnly(true);
