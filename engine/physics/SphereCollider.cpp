/*
 * Gives a sphere its world bounds and the distance at which a ray enters it, both worked out in
 * world space from the transformed centre and one shared world radius.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

float SphereCollider::WorldRadius() const {
    const std::uint32_t generation = OwnTransform().LinearGeneration();
    if (_scale.generation != generation) {
        const Matrix4x4& toWorld = OwnTransform().LocalToWorldMatrix();
        // The columns are the object's axes in world space. Comparing squared lengths needs one
        // root only: scales 1, 2 and 3 give 3, and a radius of 0.5 becomes 1.5.
        _scale = {generation, std::sqrt(std::max({toWorld.GetColumn(0).SqrMagnitude(),
                                                  toWorld.GetColumn(1).SqrMagnitude(),
                                                  toWorld.GetColumn(2).SqrMagnitude()}))};
    }
    // The radius stays out of the cache, so an edit to it counts at once.
    return std::fabs(static_cast<float>(radius)) * _scale.largestAxis;
}

Bounds SphereCollider::WorldBounds() const {
    const Matrix4x4& toWorld = OwnTransform().LocalToWorldMatrix();
    const float r = WorldRadius();
    return Bounds::Around(toWorld.MultiplyPoint3x4(center), {r, r, r});
}

float SphereCollider::EnterDistance(Vector3 origin, Vector3 direction, float maxDistance) const {
    const Matrix4x4& toWorld = OwnTransform().LocalToWorldMatrix();
    const float r = WorldRadius();
    const Vector3 offset = origin - toWorld.MultiplyPoint3x4(center);
    const float b = Vector3::Dot(offset, direction);
    const float c = offset.SqrMagnitude() - r * r;
    // Starting inside, or outside and heading away, is no hit.
    if (c < 0.0f || b >= 0.0f) return kMiss;
    // Solves t * t + 2bt + c = 0, which relies on a unit direction. With the centre 5 ahead and
    // radius 1, b = -5, c = 24 and the root is 1, so the ray enters at 4.
    const float discriminant = b * b - c;
    if (discriminant < 0.0f) return kMiss;
    const float enter = -b - std::sqrt(discriminant);
    if (enter > maxDistance) return kMiss;
    return enter;
}
