#pragma once

#include "engine/math/Vector3.h"

// A half-line from origin along a unit direction.
class Ray {
public:
    constexpr Ray() = default;
    // The direction is normalised; a zero direction stays zero.
    Ray(Vector3 origin, Vector3 direction) : _origin(origin), _direction(direction.Normalized()) {}

    Vector3 Origin() const { return _origin; }
    Vector3 Direction() const { return _direction; }
    Vector3 GetPoint(float distance) const { return _origin + _direction * distance; }

private:
    Vector3 _origin;
    Vector3 _direction = Vector3::forward();
};
