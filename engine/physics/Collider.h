#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/TransformObserver.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Bounds.h"

class Transform;

// Base of the shapes that ray casts hit. A shape's centre and size are in its object's space, so it
// follows the object's transform, scale included. Only colliders enabled on objects active in the
// hierarchy are hit; trigger colliders are hit too, as an engine's default query does.
class Collider : public Component, private TransformObserver {
public:
    // An editor-set value of the shape: assigned as the value itself, and telling the ray casts that the
    // shape's bounds changed.
    template <class T>
    class Shape {
    public:
        Shape(Collider& owner, T value) : _owner(owner), _value(value) {}
        Shape(const Shape&) = delete;
        Shape& operator=(const Shape& other) { return *this = other._value; }
        Shape& operator=(T value) {
            _value = value;
            _owner.ShapeChanged();
            return *this;
        }
        operator T() const { return _value; }

    private:
        Collider& _owner;
        T _value;
    };

    bool isTrigger = false;  // editor-set

    // The distance along a ray (world space, unit direction) to where it enters the shape, when that is
    // within maxDistance. A ray that starts inside the shape does not hit it, as in engines.
    std::optional<float> Raycast(Vector3 origin, Vector3 direction, float maxDistance) const {
        const float distance = EnterDistance(origin, direction, maxDistance);
        if (distance == kMiss) return std::nullopt;
        return distance;
    }

    // A box in world space that holds the whole shape.
    virtual Bounds WorldBounds() const = 0;

protected:
    friend class Physics;

    Collider() : _transform(GetTransform()) {}
    // A copy belongs to its own object's transform and works out its own bound.
    Collider(const Collider& original)
        : Component(original),
          TransformObserver(),
          isTrigger(original.isTrigger),
          _transform(GetTransform()) {}
    ~Collider();

    // The own transform, held directly: the ray cast's loop reads it for every collider.
    const Transform& OwnTransform() const { return _transform; }

    // What Raycast answers, with kMiss for no hit (a plain float returns cheaper than an optional on the
    // ray cast's hot loop).
    static constexpr float kMiss = Mathf::Infinity;
    virtual float EnterDistance(Vector3 origin, Vector3 direction, float maxDistance) const = 0;

    // A cheap first test: false when the ray misses the sphere (centre and squared radius in the
    // object's space) that encloses the shape. The sphere's world form is kept while neither it nor the
    // transform changes.
    bool MayHit(Vector3 centre, float radius2, Vector3 origin, Vector3 direction, float maxDistance) const;

    void OnEnable() final;
    void OnDisable() final;

private:
    struct WorldBound {
        std::uint32_t generation = 0;  // of the transform's matrix; 0 before the first test
        Vector3 localCentre;
        float localRadius2 = 0.0f;
        Vector3 centre;
        float radius2 = 0.0f;
    };
    // Where the ray casts keep it, while it can be hit.
    struct Placement {
        bool live = false;
        std::uint64_t order = 0;  // of becoming hittable: the earlier wins a tie
        int leaf = -1;            // in the hierarchy; none before its bounds were first taken
        int pending = -1;         // in the list of colliders whose bounds are out of date
    };

    void WorldMatrixChanged() override;
    void ShapeChanged();

    const Transform& _transform;
    mutable WorldBound _bound;
    Placement _placement;
};
