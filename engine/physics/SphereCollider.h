#pragma once

#include "engine/core/Cloneable.h"
#include "engine/physics/Collider.h"

// A sphere with the given centre and radius in its object's space; the radius grows with the largest
// axis of the object's world scale, as in engines.
class SphereCollider : public Cloneable<SphereCollider, Collider> {
public:
    Vector3 center;       // editor-set
    float radius = 0.5f;  // editor-set

protected:
    float EnterDistance(Vector3 origin, Vector3 direction, float maxDistance) const override;
};
