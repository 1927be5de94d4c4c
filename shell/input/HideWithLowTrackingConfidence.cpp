/*
 * Copies the hand's tracked state to the target's active state each frame.
 */
#include "shell/input/HideWithLowTrackingConfidence.h"

#include "engine/core/SceneObject.h"
#include "engine/xr/TrackedHand.h"

void HideWithLowTrackingConfidence::Update() {
    if (hand && target) target->SetActive(hand->IsTracked());
}
