/*
 * Restarts the light's fade with a value tween each time the component is enabled.
 */
#include "shell/apps/FadeOnEnable.h"

#include "engine/render/Light.h"
#include "engine/tween/Tween.h"

void FadeOnEnable::OnEnable() {
    if (!targetLight) return;
    targetLight->SetIntensity(0.0f);
    // The callback holds its own reference to the light, not this component, and checks it again
    // at every step.
    Ref<Light> light = targetLight;
    Tween::Value(Object(), 1.0f, 0.0f, kDurationSeconds, [light](float value) {
        if (light) light->SetIntensity(value);
    });
}
