#pragma once

#include "engine/core/Cloneable.h"
#include "engine/physics/Collider.h"

// A sphere with the given centre and radius in its object's space; the radius grows with the largest
// axis of the object's world scale, as in engines.
class SphereCollider : public Cloneable<SphereCollider, Collider> {
public:
    Shape<Vector3> center{*this, Vector3::zero()};  // editor-set
    Shape<float> radius{*this, 0.5f};               // editor-set

    SphereCollider() = default;
    SphereCollider(const SphereCollider& original)
        : Cloneable(original), center(*this, original.center), radius(*this, original.radius) {}

    Bounds WorldBounds() const override;

protected:
    float EnterDistance(Vector3 origin, Vector3 direction, float maxDistance) const override;

private:
    // The radius in world space, by the largest axis of the world scale, which is kept while the
    // transform's rotation and scale stay the same (a drifting bubble keeps them).
    float WorldRadius() const;

    struct Scale {
        std::uint32_t generation = 0;  // of the matrix's rotation and scale; 0 before the first
        float largestAxis = 0.0f;
    };
    mutable Scale _scale;
};
