/*
 * Gives a box shape its enclosing world bounds and the distance at which a ray enters it. The
 * bounds carry the half extents out through the object's matrix, while the ray test brings the ray
 * into the box's own space, once MayHit's sphere has let it through. Both use absolute half
 * extents, so a negative size acts like a positive one.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>
#include <utility>

#include "engine/core/Transform.h"

Vector3 BoxCollider::HalfExtent() const {
    const Vector3 s = size;
    return {s.x * 0.5f, s.y * 0.5f, s.z * 0.5f};
}

Bounds BoxCollider::WorldBounds() const {
    const Matrix4x4& toWorld = OwnTransform().LocalToWorldMatrix();
    const Vector3 half = HalfExtent();
    const float local[3] = {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};
    // Each world axis reaches as far as the box's own axes, turned and scaled, project onto it.
    float reach[3];
    // A cube of size 2 turned 45 degrees about y reaches 0.707 + 0.707 = 1.414 along world x.
    for (int row = 0; row < 3; ++row)
        reach[row] = std::fabs(toWorld.m[row][0]) * local[0] + std::fabs(toWorld.m[row][1]) * local[1] +
                     std::fabs(toWorld.m[row][2]) * local[2];
    return Bounds::Around(toWorld.MultiplyPoint3x4(center), {reach[0], reach[1], reach[2]});
}

float BoxCollider::EnterDistance(Vector3 origin, Vector3 direction, float maxDistance) const {
    const Vector3 extent = HalfExtent();
    const Vector3 centre = center;
    if (!MayHit(centre, extent.SqrMagnitude(), origin, direction, maxDistance)) return kMiss;
    // In the box's own space the ray keeps its parameter, so distances found there are world distances.
    const std::optional<Matrix4x4>& toLocal = OwnTransform().WorldToLocalMatrix();
    if (!toLocal) return kMiss;
    const Vector3 o = toLocal->MultiplyPoint3x4(origin);
    const Vector3 d = toLocal->MultiplyVector(direction);
    const float from[3] = {o.x, o.y, o.z};
    const float along[3] = {d.x, d.y, d.z};
    const float middle[3] = {centre.x, centre.y, centre.z};
    const float half[3] = {std::fabs(extent.x), std::fabs(extent.y), std::fabs(extent.z)};

    float enter = -INFINITY;
    float exit = INFINITY;
    for (int axis = 0; axis < 3; ++axis) {
        const float low = middle[axis] - half[axis] - from[axis];
        const float high = middle[axis] + half[axis] - from[axis];
        // Parallel to this pair of faces there is nothing to divide by: the ray lies between them
        // all along, or misses.
        if (along[axis] == 0.0f) {
            if (low > 0.0f || high < 0.0f) return kMiss;
            continue;
        }
        const float inverse = 1.0f / along[axis];
        float t0 = low * inverse;
        float t1 = high * inverse;
        if (t0 > t1) std::swap(t0, t1);
        // Inside the box means between all three pairs of faces at once, so the latest entry and
        // the earliest exit count. From z = -5 along +z, a unit box at zero gives 4.5 and 5.5, and
        // is entered at 4.5.
        if (t0 > enter) enter = t0;
        if (t1 < exit) exit = t1;
        if (enter > exit) return kMiss;
    }
    // A negative entry means that the origin is inside the box or already past it.
    if (enter < 0.0f || enter > maxDistance) return kMiss;
    return enter;
}
