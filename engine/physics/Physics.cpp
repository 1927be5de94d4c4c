/*
 * Finds the nearest collider along a ray by keeping a box hierarchy that is brought up to date
 * only when asked. Enabling, moving or editing a collider merely queues it; the next cast or
 * height query takes the queued bounds into the tree before reading it. Each collider's placement
 * records its leaf and its slot in the queue, so both can be undone directly when it is removed.
 */
#include "engine/physics/Physics.h"

#include <cmath>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoundingVolumeTree.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaySlabs.h"

namespace {

// The hittable colliders: a hierarchy over their world bounds, and those whose bounds changed since the
// last ray cast (moved, edited or new), taken again when the next cast starts.
struct World {
    BoundingVolumeTree tree;
    std::vector<Collider*> stale;
    std::uint64_t nextOrder = 0;
};

World& TheWorld() {
    static World world;
    return world;
}

bool IsFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

std::optional<RaycastHit> Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                           int layerMask) {
    const Vector3 unit = direction.Normalized();
    // The negated comparison refuses a NaN distance as well as a negative one.
    if (unit == Vector3::zero() || !(maxDistance >= 0.0f) || !IsFinite(origin)) return std::nullopt;
    Refresh();
    Collider* nearest = nullptr;
    float nearestDistance = maxDistance;
    TheWorld().tree.Raycast(RaySlabs(origin, unit), maxDistance, [&](Collider* collider, float limit) {
        // The shape first: most colliders are missed, and then their object is never read.
        const float distance = collider->EnterDistance(origin, unit, limit);
        if (distance == Collider::kMiss) return limit;
        // An equal distance still gets this far, because the walk and the shapes accept a distance
        // equal to the limit. Of two boxes both entered at 5, the one enabled earlier wins,
        // whichever leaf comes first.
        if (nearest &&
            (distance > nearestDistance ||
             (distance == nearestDistance && collider->_placement.order > nearest->_placement.order)))
            return limit;
        // Checked before the limit shrinks, so a collider on a layer left out cannot hide one
        // behind it.
        if (!LayerMask::Contains(layerMask, collider->Object().Layer())) return limit;
        nearest = collider;
        nearestDistance = distance;
        return distance;
    });
    if (!nearest) return std::nullopt;
    return RaycastHit{origin + unit * nearestDistance, nearestDistance, nearest, &nearest->GetTransform()};
}

int Physics::HierarchyHeight() {
    Refresh();
    return TheWorld().tree.Height();
}

void Physics::Refresh() {
    World& world = TheWorld();
    for (Collider* collider : world.stale) {
        Collider::Placement& placement = collider->_placement;
        // Its slot goes away with the list below; left set, it would keep later changes from being
        // queued.
        placement.pending = -1;
        const Bounds bounds = collider->WorldBounds();
        if (placement.leaf == BoundingVolumeTree::kNone)
            placement.leaf = world.tree.Insert(bounds, collider);
        else
            world.tree.Move(placement.leaf, bounds);
    }
    world.stale.clear();
    world.tree.RebuildWhenWorn();
}

void Physics::Add(Collider& collider) {
    Collider::Placement& placement = collider._placement;
    placement.live = true;
    // Enabling a collider again gives it a new, higher number, so it then loses ties to those that
    // stayed enabled.
    placement.order = TheWorld().nextOrder++;
    collider.GetTransform().AddObserver(collider);
    Stale(collider);
}

void Physics::Remove(Collider& collider) {
    World& world = TheWorld();
    Collider::Placement& placement = collider._placement;
    if (!placement.live) return;
    collider.GetTransform().RemoveObserver(collider);
    if (placement.leaf != BoundingVolumeTree::kNone) world.tree.Remove(placement.leaf);
    // A collider removed before any refresh has a slot here but no leaf yet. When it is itself the
    // last, it is written over itself and popped.
    if (placement.pending >= 0) {
        // The last one takes its place in the list.
        Collider* last = world.stale.back();
        world.stale[static_cast<std::size_t>(placement.pending)] = last;
        last->_placement.pending = placement.pending;
        world.stale.pop_back();
    }
    // Forgets the leaf too, so that adding the collider again inserts a new one.
    placement = {};
}

void Physics::Stale(Collider& collider) {
    Collider::Placement& placement = collider._placement;
    // The slot doubles as the queued flag: ten moves between two casts cost one measurement.
    if (placement.pending >= 0) return;
    std::vector<Collider*>& stale = TheWorld().stale;
    placement.pending = static_cast<int>(stale.size());
    stale.push_back(&collider);
}
