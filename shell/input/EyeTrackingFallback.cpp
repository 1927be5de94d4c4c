/*
 * Copies the marker's world position and rotation each frame while eye tracking is off, before the
 * ray selector casts.
 */
#include "shell/input/EyeTrackingFallback.h"

#include "engine/core/Transform.h"
#include "engine/xr/EyeTracking.h"

void EyeTrackingFallback::Update() {
    if (EyeTracking::IsEnabled() || !fallbackTarget) return;
    const Transform& marker = *fallbackTarget;
    GetTransform().SetPosition(marker.Position());
    GetTransform().SetRotation(marker.Rotation());
}
