/*
 * Each frame turns part of the way to the target's facing, by a fraction that grows with the angle
 * beyond the rest angle.
 */
#include "shell/apps/SmoothLookAt.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace {

// Degrees between two rotations; 0 when they are equal within the engine's tolerance.
float AngleBetween(Quaternion a, Quaternion b) {
    // A quaternion and its negative are the same rotation, hence the absolute value; the upper
    // limit keeps rounding from taking acos out of its domain.
    const float c = std::min(std::fabs(Quaternion::Dot(a, b)), 1.0f);
    // The dot product is the cosine of half the angle, so 0.5 gives 2 * 60 = 120 degrees.
    return c > 0.999999f ? 0.0f : 2.0f * std::acos(c) * 57.29578f;
}

}  // namespace

void SmoothLookAt::Awake() {
    _transform = &GetTransform();
}

void SmoothLookAt::Update() {
    if (!target) return;
    Vector3 facing = target->GetTransform().Forward();
    if (keepAtEyeLevel) facing.y = 0.0f;
    const Quaternion desired = Quaternion::LookRotation(facing, Vector3::up());
    const Quaternion current = _transform->Rotation();
    const float angle = AngleBetween(desired, current);
    if (angle < restAngle) return;
    // At 90 degrees beyond rest, speed 1 and a 0.02 second frame, t is 0.02 * 90 / 360 = 0.005.
    const float t = Mathf::Clamp01(Time::deltaTime() * (angle - restAngle) * followSpeed / 360.0f);
    _transform->SetRotation(Quaternion::Slerp(current, desired, t));
}
