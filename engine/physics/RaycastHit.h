#pragma once

#include "engine/math/Vector3.h"

class Collider;
class Transform;

// The nearest hit of a ray cast: where, how far along the ray, and what was hit.
struct RaycastHit {
    Vector3 point;
    float distance = 0.0f;
    Collider* collider = nullptr;
    Transform* transform = nullptr;
};
