/*
 * Each frame moves the scale a fraction of the way to a goal picked by whether the ray hits.
 */
#include "shell/apps/ScaleOnHit.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "shell/input/RaySelector.h"

void ScaleOnHit::Awake() {
    startScale = GetTransform().LocalScale();
}

void ScaleOnHit::Update() {
    if (!raySelector) return;
    const Vector3 goal = raySelector->IsHitting() ? startScale : Vector3{0.0f, 0.0f, startScale.z};
    // At speed 10 a 0.02 second frame covers 0.2 of the gap; the clamp keeps a long frame from
    // overshooting.
    const float t = Mathf::Clamp01(scaleSpeed * Time::deltaTime());
    Transform& transform = GetTransform();
    const Vector3 current = transform.LocalScale();
    transform.SetLocalScale(current + (goal - current) * t);
}
