// One ray cast against a panel of 1,000 box colliders, the scene shape of the shell's widgets.
#include <benchmark/benchmark.h>

#include "bench/MeasureWithAllocations.h"
#include "bench/engine/EngineBenchmark.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/VirtualClock.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

namespace {

// Widgets 0.1 m apart in a 50 x 20 grid, on a panel turned a little and 2 m in front of the origin.
class WidgetPanel {
public:
    static constexpr int kColumns = 50;
    static constexpr int kRows = 20;

    // A widget near the middle: the ray aims at it.
    Vector3 Target() const { return _target; }

    WidgetPanel() {
        Transform& panel = SceneObject::Create("panel").GetTransform();
        panel.SetPosition({0.0f, 0.0f, 2.0f});
        panel.SetRotation(Quaternion::Euler(0.0f, 10.0f, 0.0f));
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column) {
                BoxCollider& widget = SceneObject::Create("widget").AddComponent<BoxCollider>();
                widget.size = {0.08f, 0.08f, 0.02f};
                widget.GetTransform().SetParent(&panel, false);
                widget.GetTransform().SetLocalPosition({0.1f * static_cast<float>(column - kColumns / 2),
                                                        0.1f * static_cast<float>(row - kRows / 2), 0.0f});
                if (row == kRows / 2 + 1 && column == kColumns / 2 + 2)
                    _target = widget.GetTransform().Position();
            }
    }

private:
    VirtualClock _clock;
    Engine _engine{_clock};
    Vector3 _target;
};

void BM_RaycastThousandColliders(benchmark::State& state) {
    WidgetPanel panel;
    const Vector3 towardOneWidget = panel.Target();
    if (!Physics::Raycast(Vector3::zero(), towardOneWidget)) state.SkipWithError("the ray hits no widget");
    MeasureWithAllocations(
        state, [&] { benchmark::DoNotOptimize(Physics::Raycast(Vector3::zero(), towardOneWidget)); });
}

}  // namespace

BENCHMARK(BM_RaycastThousandColliders)->Repetitions(kEngineRepetitions)->ReportAggregatesOnly(true);
