#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class SceneObject;

// Without the headset's eye tracking, poses the gaze ray source at a fixed marker every frame; with it,
// the headset poses the source.
class EyeTrackingFallback : public Component {
public:
    Ref<SceneObject> fallbackTarget;  // editor-set: the marker whose transform gives the pose

protected:
    void Update() override;
};
