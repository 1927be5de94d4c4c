#pragma once

#include "engine/core/Cloneable.h"
#include "engine/physics/Collider.h"

// A box with the given centre and size in its object's space.
class BoxCollider : public Cloneable<BoxCollider, Collider> {
public:
    Vector3 center;                 // editor-set
    Vector3 size = Vector3::one();  // editor-set

protected:
    float EnterDistance(Vector3 origin, Vector3 direction, float maxDistance) const override;
};
