#pragma once

#include <optional>

#include "engine/math/Vector3.h"
#include "engine/physics/Ray.h"

// An infinite plane given by a unit normal and its signed distance from the origin along the normal.
class Plane {
public:
    constexpr Plane() = default;
    // The plane through point, facing along normal (normalised here).
    Plane(Vector3 normal, Vector3 point);

    Vector3 Normal() const { return _normal; }
    float Distance() const { return _distance; }
    // Signed distance of point from the plane, positive on the side the normal faces.
    float GetDistanceToPoint(Vector3 point) const { return Vector3::Dot(_normal, point) + _distance; }

    // Distance along the ray to where it crosses the plane, when it crosses in front of its origin;
    // nothing for a ray parallel to the plane or one that would meet it only behind its origin.
    std::optional<float> Raycast(const Ray& ray) const;

private:
    Vector3 _normal = Vector3::up();
    float _distance = 0.0f;
};
