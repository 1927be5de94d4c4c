/*
 * Follows the target's height alone, leaving x and z as they are, and slows down as the gap nears
 * the rest distance.
 */
#include "shell/apps/SmoothFollowHeight.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

void SmoothFollowHeight::Awake() {
    _transform = &GetTransform();
}

void SmoothFollowHeight::Update() {
    if (!target) return;
    Vector3 own = _transform->Position();
    const float goal = target->GetTransform().Position().y;
    const float distance = std::fabs(own.y - goal);
    if (distance < restDistance) return;
    // At 0.5 beyond rest, speed 1 and a 0.02 second frame, 0.01 of the gap is closed.
    const float t = Mathf::Clamp01((distance - restDistance) * followSpeed * Time::deltaTime());
    own.y += (goal - own.y) * t;
    _transform->SetPosition(own);
}
