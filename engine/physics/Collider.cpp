#include "engine/physics/Collider.h"

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

Collider::~Collider() {
    if (_placement.live) Physics::Remove(*this);
}

bool Collider::MayHit(Vector3 centre, float radius2, Vector3 origin, Vector3 direction,
                      float maxDistance) const {
    const std::uint32_t generation = _transform.WorldMatrixGeneration();
    const Vector3& cached = _bound.localCentre;
    if (_bound.generation != generation || cached.x != centre.x || cached.y != centre.y ||
        cached.z != centre.z || _bound.localRadius2 != radius2) {
        const Matrix4x4& toWorld = _transform.LocalToWorldMatrix();
        // The sum of the squared entries bounds how far the matrix can stretch a vector: no square root.
        float stretch = 0.0f;
        for (const auto& row : toWorld.m) stretch += row[0] * row[0] + row[1] * row[1] + row[2] * row[2];
        _bound = {generation, centre, radius2, toWorld.MultiplyPoint3x4(centre), radius2 * stretch};
    }
    const Vector3 offset = _bound.centre - origin;
    const float along = Vector3::Dot(offset, direction);
    const float offset2 = offset.SqrMagnitude();
    const float r2 = _bound.radius2;
    if (offset2 - along * along > r2) return false;  // the line passes beside it
    if (along < 0.0f && offset2 > r2) return false;  // behind the origin
    const float beyond = along - maxDistance;
    return beyond <= 0.0f || beyond * beyond <= r2;  // not all of it beyond the distance
}

void Collider::OnEnable() {
    Physics::Add(*this);
}

void Collider::OnDisable() {
    Physics::Remove(*this);
}

void Collider::WorldMatrixChanged() {
    Physics::Stale(*this);
}

void Collider::ShapeChanged() {
    if (_placement.live) Physics::Stale(*this);
}
