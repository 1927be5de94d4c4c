// One frame of the whole launcher: every component of its scene, the menu open and nothing happening,
// then with the bubble game open and 100 bubbles alive. The watch manager holds no Watch (no location
// permission), so no stream reaches the frame and the shell reads a disconnected watch.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

#include "bench/MeasureWithAllocations.h"
#include "bench/MedianReporter.h"
#include "engine/android/AndroidPermissions.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/VirtualClock.h"
#include "sdk/components/WatchManager.h"
#include "shell/apps/Bubble.h"
#include "shell/apps/MenuState.h"
#include "shell/apps/MoveWithWind.h"
#include "shell/scene/LauncherScene.h"

namespace {

constexpr int kBubbles = 100;
// The icons' and the window's animations are over by then.
constexpr int kSettleFrames = 300;

class Launcher {
public:
    Launcher() {
        AndroidPermissions::SetAnswer("android.permission.ACCESS_FINE_LOCATION",
                                      AndroidPermissions::Answer::Denied);
        _manager = &SceneObject::Create("Watch Manager").AddComponent<WatchManager>();
        _scene = BuildLauncherScene(_engine, *_manager);
        Settle();
    }

    void Frame() { _engine.Step(); }

    // Opens the bubble game and fills it to kBubbles; they hold still, so that none floats away and
    // pops during the measurement, yet each still computes its drift.
    void OpenBubbleGame() {
        MenuState::OpenApp(_scene.bubbles.Get());
        Frame();
        // No more spawns: the next is due in a million seconds.
        _scene.spawner->timeOfNextSpawn = 1e6f;
        // More copies of the template on the spawner's ring, as the spawner makes them.
        Transform& ring = _scene.spawner->GetTransform();
        for (int i = Bubbles(); i < kBubbles; ++i) {
            const float angle = 0.0628f * static_cast<float>(i);
            const Vector3 at{2.0f * std::cos(angle), ring.Position().y + 0.02f * static_cast<float>(i),
                             2.0f * std::sin(angle)};
            SceneObject::Instantiate(*_scene.bubbleTemplate, at, Quaternion::identity(), &ring);
        }
        Frame();
        for (SceneObject* object : _engine.Objects())
            if (auto* wind = object->GetComponent<MoveWithWind>()) wind->turbulence = 0.0f;
        Settle();
    }

    int Bubbles() const {
        int alive = 0;
        for (SceneObject* object : _engine.Objects())
            if (const Bubble* bubble = object->GetComponent<Bubble>())
                alive += object->ActiveInHierarchy() && !bubble->hasPopped ? 1 : 0;
        return alive;
    }

private:
    void Settle() {
        for (int frame = 0; frame < kSettleFrames; ++frame) Frame();
    }

    VirtualClock _clock;
    Engine _engine{_clock};
    WatchManager* _manager = nullptr;
    LauncherScene _scene;
};

Launcher& TheLauncher() {
    static Launcher launcher;
    return launcher;
}

void BM_LauncherFrameIdle(benchmark::State& state) {
    Launcher& launcher = TheLauncher();
    if (MenuState::State() != MenuState::Menu::MenuOpen) state.SkipWithError("the menu is not open");
    MeasureWithAllocations(state, [&] { launcher.Frame(); });
}

void BM_LauncherFrame100Bubbles(benchmark::State& state) {
    Launcher& launcher = TheLauncher();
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
