#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

// Base of the shapes that ray casts hit. A shape's centre and size are in its object's space, so it
// follows the object's transform, scale included. Only colliders enabled on objects active in the
// hierarchy are hit; trigger colliders are hit too, as an engine's default query does.
class Collider : public Component {
public:
    bool isTrigger = false;  // editor-set

    // The distance along a ray (world space, unit direction) to where it enters the shape, when that is
    // within maxDistance. A ray that starts inside the shape does not hit it, as in engines.
    std::optional<float> Raycast(Vector3 origin, Vector3 direction, float maxDistance) const {
        const float distance = EnterDistance(origin, direction, maxDistance);
        if (distance == kMiss) return std::nullopt;
        return distance;
    }

protected:
    friend class Physics;

    // What Raycast answers, with kMiss for no hit (a plain float returns cheaper than an optional on the
    // ray cast's hot loop).
    static constexpr float kMiss = Mathf::Infinity;
    virtual float EnterDistance(Vector3 origin, Vector3 direction, float maxDistance) const = 0;

    // A cheap first test: false when the ray misses the sphere (given in the space of toWorld by its
    // centre and squared radius) that encloses the shape; the bound allows for any scale and skew.
    static bool MayHit(const Matrix4x4& toWorld, Vector3 centre, float radius2, Vector3 origin,
                       Vector3 direction, float maxDistance) {
        // The sum of the squared entries bounds how far the matrix can stretch a vector: no square root.
        float stretch = 0.0f;
        for (const auto& row : toWorld.m) stretch += row[0] * row[0] + row[1] * row[1] + row[2] * row[2];
        const float r2 = radius2 * stretch;
        const Vector3 offset = toWorld.MultiplyPoint3x4(centre) - origin;
        const float along = Vector3::Dot(offset, direction);
        const float offset2 = offset.SqrMagnitude();
        if (offset2 - along * along > r2) return false;  // the line passes beside it
        if (along < 0.0f && offset2 > r2) return false;  // behind the origin
        const float beyond = along - maxDistance;
        return beyond <= 0.0f || beyond * beyond <= r2;  // not all of it beyond the distance
    }

    void OnEnable() final;
    void OnDisable() final;
};
