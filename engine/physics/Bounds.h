#pragma once

#include <algorithm>
#include <cmath>

#include "engine/math/Vector3.h"

// An axis-aligned box in world space, by its corners.
struct Bounds {
    Vector3 min;
    Vector3 max;

    static Bounds Around(Vector3 centre, Vector3 extent) { return {centre - extent, centre + extent}; }
    // Every point: what a shape whose place cannot be worked out is given, so that it is still tested.
    static Bounds Everywhere() {
        constexpr float inf = INFINITY;
        return {{-inf, -inf, -inf}, {inf, inf, inf}};
    }

    static Bounds Union(const Bounds& a, const Bounds& b) {
        return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y), std::min(a.min.z, b.min.z)},
                {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y), std::max(a.max.z, b.max.z)}};
    }

    bool Contains(const Bounds& inner) const {
        return min.x <= inner.min.x && min.y <= inner.min.y && min.z <= inner.min.z && max.x >= inner.max.x &&
               max.y >= inner.max.y && max.z >= inner.max.z;
    }

    bool Overlaps(const Bounds& other) const {
        return min.x <= other.max.x && min.y <= other.max.y && min.z <= other.max.z && max.x >= other.min.x &&
               max.y >= other.min.y && max.z >= other.min.z;
    }

    bool IsFinite() const {
        return std::isfinite(min.x) && std::isfinite(min.y) && std::isfinite(min.z) && std::isfinite(max.x) &&
               std::isfinite(max.y) && std::isfinite(max.z);
    }

    // Half the surface: the cost of a box in a hierarchy is the chance that a ray passes through it.
    float HalfArea() const {
        const Vector3 d = max - min;
        return d.x * d.y + d.y * d.z + d.z * d.x;
    }

    Bounds Grown(float by) const { return {min - Vector3{by, by, by}, max + Vector3{by, by, by}}; }
};
