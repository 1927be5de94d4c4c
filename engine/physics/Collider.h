#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

// Base of the shapes that ray casts hit. A shape's centre and size are in its object's space, so it
// follows the object's transform, scale included. Only colliders enabled on objects active in the
// hierarchy are hit; trigger colliders are hit too, as an engine's default query does.
class Collider : public Component {
public:
    bool isTrigger = false;  // editor-set

    // The distance along a ray (world space, unit direction) to where it enters the shape, when that is
    // within maxDistance. A ray that starts inside the shape does not hit it, as in engines.
    virtual std::optional<float> Raycast(Vector3 origin, Vector3 direction, float maxDistance) const = 0;

protected:
    void OnEnable() final;
    void OnDisable() final;
};
