// One ray cast against panels of 100, 1,000 and 10,000 box colliders, the scene shape of the shell's
// widgets: the scene still, and with one widget moving between casts as a drifting bubble does.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/MeasureWithAllocations.h"
#include "bench/engine/EngineBenchmark.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/VirtualClock.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

namespace {

// Widgets 0.1 m apart in a grid of about twice as many columns as rows, on a panel turned a little and
// 2 m in front of the origin.
class WidgetPanel {
public:
    // A widget near the middle: the ray aims at it.
    Vector3 Target() const { return _target; }

    explicit WidgetPanel(int widgets) {
        const int rows = static_cast<int>(std::lround(std::sqrt(widgets / 2.0)));
        const int columns = widgets / rows;
        Transform& panel = SceneObject::Create("panel").GetTransform();
        panel.SetPosition({0.0f, 0.0f, 2.0f});
        panel.SetRotation(Quaternion::Euler(0.0f, 10.0f, 0.0f));
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column) {
                BoxCollider& widget = SceneObject::Create("widget").AddComponent<BoxCollider>();
                widget.size = {0.08f, 0.08f, 0.02f};
                Transform& transform = widget.GetTransform();
                transform.SetParent(&panel, false);
                transform.SetLocalPosition({0.1f * static_cast<float>(column - columns / 2),
                                            0.1f * static_cast<float>(row - rows / 2), 0.0f});
                if (row == rows / 2 + 1 && column == columns / 2 + 2) _target = transform.Position();
                _widgets.push_back(&transform);
            }
    }

    // Moves the next widget 5 cm off the panel or back, beyond what its leaf's margin absorbs.
    void MoveOne() {
        Transform& widget = *_widgets[_next];
        _next = (_next + 1) % _widgets.size();
        Vector3 at = widget.LocalPosition();
        at.z = at.z == 0.0f ? -0.05f : 0.0f;
        widget.SetLocalPosition(at);
    }

private:
    VirtualClock _clock;
    Engine _engine{_clock};
    Vector3 _target;
    std::vector<Transform*> _widgets;
    std::size_t _next = 0;
};

void BM_RaycastStill(benchmark::State& state) {
    WidgetPanel panel(static_cast<int>(state.range(0)));
    const Vector3 towardOneWidget = panel.Target();
    if (!Physics::Raycast(Vector3::zero(), towardOneWidget)) state.SkipWithError("the ray hits no widget");
    MeasureWithAllocations(
        state, [&] { benchmark::DoNotOptimize(Physics::Raycast(Vector3::zero(), towardOneWidget)); });
}

void BM_RaycastMoving(benchmark::State& state) {
    WidgetPanel panel(static_cast<int>(state.range(0)));
    const Vector3 towardOneWidget = panel.Target();
    if (!Physics::Raycast(Vector3::zero(), towardOneWidget)) state.SkipWithError("the ray hits no widget");
    MeasureWithAllocations(state, [&] {
        panel.MoveOne();
        benchmark::DoNotOptimize(Physics::Raycast(Vector3::zero(), towardOneWidget));
    });
}

}  // namespace

BENCHMARK(BM_RaycastStill)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Repetitions(kEngineRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RaycastMoving)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Repetitions(kEngineRepetitions)
    ->ReportAggregatesOnly(true);
