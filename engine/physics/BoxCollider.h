#pragma once

#include "engine/core/Cloneable.h"
#include "engine/physics/Collider.h"

// A box with the given centre and size in its object's space.
class BoxCollider : public Cloneable<BoxCollider, Collider> {
public:
    Shape<Vector3> center{*this, Vector3::zero()};  // editor-set
    Shape<Vector3> size{*this, Vector3::one()};     // editor-set

    BoxCollider() = default;
    BoxCollider(const BoxCollider& original)
        : Cloneable(original), center(*this, original.center), size(*this, original.size) {}

    Bounds WorldBounds() const override;

protected:
    float EnterDistance(Vector3 origin, Vector3 direction, float maxDistance) const override;

private:
    Vector3 HalfExtent() const;
};
