/*
 * Flattens the object in z when enabled and tweens only that component back to its remembered
 * depth.
 */
#include "shell/apps/ScaleOnEnable.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

void ScaleOnEnable::Awake() {
    startScale = GetTransform().LocalScale();
}

void ScaleOnEnable::OnEnable() {
    // Stops a growth left over from an earlier enable, which would go on writing z as well.
    Tween::Cancel(Object());
    GetTransform().SetLocalScale({startScale.x, startScale.y, 0.0f});
    // The tween ends with the object, so its transform outlives it.
    Transform* transform = &GetTransform();
    Tween::Value(
        Object(), [transform] { return transform->LocalScale().z; },
        [transform](float z) {
            // The scale is read afresh at each step, so changes made elsewhere to x and y survive
            // the tween.
            Vector3 scale = transform->LocalScale();
            scale.z = z;
            transform->SetLocalScale(scale);
        },
        startScale.z, kDurationSeconds)
        .SetEase(Ease::InOutSine);
}
