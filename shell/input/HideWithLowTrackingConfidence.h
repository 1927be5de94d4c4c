#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class SceneObject;
class TrackedHand;

// Shows the target only while the headset tracks the hand; keep the target off this component's object,
// or it would stop checking once hidden.
class HideWithLowTrackingConfidence : public Component {
public:
    // Editor-set.
    Ref<TrackedHand> hand;
    Ref<SceneObject> target;

protected:
    void Update() override;
};
