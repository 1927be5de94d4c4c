#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "shell/input/RayProvider.h"

class Transform;

// Without the headset's eye tracking, poses the gaze ray source at a fixed marker every frame; with it,
// the headset poses the source.
class EyeTrackingFallback : public Component {
public:
    Ref<Transform> fallbackTarget;  // editor-set: the marker that gives the pose

protected:
    int UpdateOrder() const override { return RayProvider::kPosingOrder; }
    void Update() override;
};
