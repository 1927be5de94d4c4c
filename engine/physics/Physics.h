#pragma once

#include <optional>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

class Collider;

// Ray casts against the colliders of the scene. Main thread only.
class Physics {
public:
    // The nearest hit within maxDistance (infinity is allowed) on an object whose layer is in layerMask,
    // or nothing. The direction is normalised; a zero direction hits nothing.
    static std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction,
                                             float maxDistance = Mathf::Infinity,
                                             int layerMask = LayerMask::DefaultRaycastLayers);

    // The depth of the hierarchy over the colliders' bounds, in nodes: a cast visits about this many
    // boxes per collider it tests.
    static int HierarchyHeight();

private:
    friend class Collider;

    // The colliders that can be hit: those enabled on objects active in the hierarchy.
    static void Add(Collider& collider);
    static void Remove(Collider& collider);
    // The collider's world bounds are out of date: taken again when the next cast starts.
    static void Stale(Collider& collider);
    static void Refresh();
};
