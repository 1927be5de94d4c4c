#include "examples/watchvis/WristScene.h"

#include "engine/core/Transform.h"
#include "examples/watchvis/SceneParts.h"

namespace Kavu::Examples {

namespace {

// Where the watch waits to be picked up, below and ahead of the head.
constexpr Vector3 kWatchStart(0.0f, -0.25f, 0.4f);
// The wrist sits behind the hand's origin; the watch on top of the wrist.
constexpr Vector3 kHandToWrist(0.0f, 0.0f, -0.06f);
constexpr Vector3 kWristToWatch(0.0f, 0.015f, 0.0f);
constexpr Color kSkin(0.85f, 0.7f, 0.6f);
// Where the scene says what the two models below the view's middle are.
constexpr Vector3 kCaption(0.0f, -0.36f, 0.9f);
constexpr Color kCase(0.1f, 0.1f, 0.1f);

}  // namespace

WristScene BuildWristScene(Engine& engine, WatchManager& watchManager, Handedness handedness) {
    WristScene scene;
    // The hand comes first so that it is posed before the tracker reads it in each frame.
    SceneObject& hand = SceneParts::Object(engine, "Hand", nullptr, Vector3::zero());
    SceneParts::Model(engine, "HandModel", hand, {}, {0.08f, 0.02f, 0.1f}, kSkin);
    auto& trackedHand = hand.AddComponent<TrackedHand>();
    trackedHand.handedness = handedness;
    scene.hand = trackedHand;

    SceneObject& caption = SceneParts::Object(engine, "Wrist Label", nullptr, kCaption);
    SceneParts::TextLabel(engine, "Wrist Caption", caption, {},
                          "Below: the tracked hand and the watch on its wrist")
        .SetColor({0.7f, 0.74f, 0.8f});
    SceneObject& watch = SceneParts::Object(engine, "Watch", nullptr, kWatchStart);
    SceneParts::Model(engine, "WatchCase", watch, {}, {0.04f, 0.01f, 0.045f}, kCase);
    auto& tracker = watch.AddComponent<WatchTracker>();
    tracker.hand = hand;
    tracker.manager = watchManager;
    tracker.handToWristOffset = kHandToWrist;
    tracker.wristToWatchOffset = kWristToWatch;
    tracker.handHelper = SceneParts::Object(engine, "HandHelper", nullptr, Vector3::zero());
    tracker.wristHelper = SceneParts::Object(engine, "WristHelper", nullptr, Vector3::zero());
    scene.tracker = tracker;

    // With the hand unturned its wrist marker is kHandToWrist past it; the watch's is kWristToWatch short.
    scene.calibrationPose = Pose{kWatchStart - kWristToWatch - kHandToWrist, Quaternion::identity()};
    return scene;
}

}  // namespace Kavu::Examples
