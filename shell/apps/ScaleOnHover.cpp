/*
 * Tweens between the scale remembered at creation and an enlarged copy of it.
 */
#include "shell/apps/ScaleOnHover.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "shell/input/ZentSettings.h"

void ScaleOnHover::Awake() {
    startingScale = GetTransform().LocalScale();
}

void ScaleOnHover::StartHover() {
    // Works from the remembered scale, not the current one, so quick repeated hovers don't add up:
    // 1.0 goes to 1.1 each time.
    Tween::ScaleLocal(Object(), startingScale * scaleFactor, 0.5f * ZentSettings::AnimationDuration())
        .SetEase(Ease::InOutSine);
}

void ScaleOnHover::EndHover() {
    Tween::ScaleLocal(Object(), startingScale, 0.5f * ZentSettings::AnimationDuration())
        .SetEase(Ease::InOutSine);
}
