#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "examples/watchvis/HapticsVisualizer.h"
#include "sdk/components/WatchManager.h"

namespace Kavu::Examples {

// The components of the haptics scene. Turning the camera moves the gaze over the panel.
struct HapticsScene {
    Ref<Camera> camera;
    Ref<HapticsVisualizer> haptics;
};

// Builds a main camera at the origin looking along +z and, a metre ahead, a panel 0.6 wide and 0.4 high
// centred on that gaze: looking at it pulses the watch with the strength and length under the gaze.
HapticsScene BuildHapticsScene(Engine& engine, WatchManager& watchManager);

}  // namespace Kavu::Examples
