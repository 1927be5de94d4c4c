/*
 * Tweens the local rotation between the set angles and the rotation remembered at creation.
 */
#include "shell/apps/RotateOnHover.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "shell/input/ZentSettings.h"

void RotateOnHover::Awake() {
    startingRotation = GetTransform().LocalRotation();
}

void RotateOnHover::StartHover() {
    Tween::RotateLocal(Object(), rotationAmount, ZentSettings::AnimationDuration()).SetEase(Ease::InOutSine);
}

void RotateOnHover::EndHover() {
    // The tween is given Euler angles, as in StartHover, so the stored quaternion is converted
    // first.
    Tween::RotateLocal(Object(), startingRotation.EulerAngles(), ZentSettings::AnimationDuration())
        .SetEase(Ease::InOutSine);
}
