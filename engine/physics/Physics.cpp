#include "engine/physics/Physics.h"

#include <algorithm>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace {

std::vector<Collider*>& Live() {
    static std::vector<Collider*> colliders;
    return colliders;
}

}  // namespace

std::optional<RaycastHit> Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                           int layerMask) {
    const Vector3 unit = direction.Normalized();
    if (unit == Vector3::zero() || !(maxDistance >= 0.0f)) return std::nullopt;
    Collider* nearest = nullptr;
    float nearestDistance = maxDistance;
    for (Collider* collider : Live()) {
        // The shape first: most colliders are missed, and then their object is never read.
        const float distance = collider->EnterDistance(origin, unit, nearestDistance);
        if (distance == Collider::kMiss || (nearest && distance >= nearestDistance)) continue;
        if (!LayerMask::Contains(layerMask, collider->Object().Layer())) continue;
        nearest = collider;
        nearestDistance = distance;
    }
    if (!nearest) return std::nullopt;
    return RaycastHit{origin + unit * nearestDistance, nearestDistance, nearest, &nearest->GetTransform()};
}

void Physics::Add(Collider& collider) {
    Live().push_back(&collider);
}

void Physics::Remove(Collider& collider) {
    std::erase(Live(), &collider);
}
