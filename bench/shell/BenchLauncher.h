#pragma once

#include <cmath>

#include "engine/android/AndroidPermissions.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/VirtualClock.h"
#include "engine/render/SpriteSource.h"
#include "sdk/components/WatchManager.h"
#include "shell/apps/Bubble.h"
#include "shell/apps/MenuState.h"
#include "shell/apps/MoveWithWind.h"
#include "shell/scene/LauncherScene.h"

// The whole launcher on a virtual clock, for the benchmarks of its frames: the menu open and nothing
// happening, or the bubble game open with kBubbles alive. The watch manager holds no Watch (no location
// permission), so no stream reaches a frame and the shell reads a disconnected watch; for pictures of it,
// what needs the watch can stay shown all the same.
class BenchLauncher {
public:
    static constexpr int kBubbles = 100;

    explicit BenchLauncher(const SpriteSource& pictures = {}, bool showWhatNeedsTheWatch = false) {
        AndroidPermissions::SetAnswer("android.permission.ACCESS_FINE_LOCATION",
                                      AndroidPermissions::Answer::Denied);
        _manager = &SceneObject::Create("Watch Manager").AddComponent<WatchManager>();
        _scene = BuildLauncherScene(_engine, *_manager, pictures);
        if (showWhatNeedsTheWatch) _scene.enforcer->Object().SetActive(false);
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
    // The icons' and the window's animations are over by then.
    static constexpr int kSettleFrames = 300;

    void Settle() {
        for (int frame = 0; frame < kSettleFrames; ++frame) Frame();
    }

    VirtualClock _clock;
    Engine _engine{_clock};
    WatchManager* _manager = nullptr;
    LauncherScene _scene;
};
