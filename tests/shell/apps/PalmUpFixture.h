#pragma once

#include "engine/core/SceneObject.h"
#include "sdk/components/WatchManager.h"
#include "shell/input/Watch.h"
#include "shell/input/WatchFaceDirection.h"
#include "tests/shell/apps/ShellSceneFixture.h"

// A scene whose watch faces up or down at will. The manager stays inactive, so it never connects and
// reports the all-zero orientation, which leaves the up axis at y = 1; the facing then follows the
// threshold alone.
class PalmUpFixture : public ShellSceneFixture {
protected:
    WatchFaceDirection* face = nullptr;

    PalmUpFixture() {
        SceneObject& managerObject = engine.CreateObject("WatchManager");
        managerObject.SetActive(false);
        WatchManager& manager = managerObject.AddComponent<WatchManager>();
        Add<Watch>("Watch", [&](Watch& watch) { watch.watchManager = &manager; });
        face = &Add<WatchFaceDirection>("Face");
    }

    // Takes effect on the next frame, when the face direction notices the flip.
    void SetPalmUp(bool up) { face->watchYRotationThreshold = up ? 2.0f : -0.3f; }
};
