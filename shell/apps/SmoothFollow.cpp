/*
 * Moves the object each frame by a fraction of the gap to its target.
 */
#include "shell/apps/SmoothFollow.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

void SmoothFollow::Awake() {
    _transform = &GetTransform();
}

void SmoothFollow::Update() {
    if (!target) return;
    const Vector3 own = _transform->Position();
    const Vector3 goal = target->GetTransform().Position();
    const float distance = Vector3::Distance(own, goal);
    if (distance < restDistance) return;
    // At 2 metres beyond rest, speed 1 and a 0.02 second frame, t is 0.04; the clamp keeps long
    // frames from overshooting.
    const float t = Mathf::Clamp01((distance - restDistance) * followSpeed * Time::deltaTime());
    _transform->SetPosition(own + (goal - own) * t);
}
