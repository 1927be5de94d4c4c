#pragma once

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/physics/Bounds.h"

// A ray prepared for many box tests: the inverse of its direction per axis, so that a test is products
// and comparisons only. Directions along an axis plane get a huge inverse instead of an infinite one, so
// that a box edge on the origin gives no NaN; such a test errs only toward a hit, which the exact test
// at the leaf settles.
class RaySlabs {
public:
    RaySlabs(Vector3 origin, Vector3 direction)
        : _origin{origin.x, origin.y, origin.z},
          _inverse{Inverse(direction.x), Inverse(direction.y), Inverse(direction.z)} {}

    static constexpr float kMiss = Mathf::Infinity;

    // Where the ray enters the box (0 when it starts inside), or kMiss.
    float Enter(const Bounds& box) const {
        const float low[3] = {box.min.x, box.min.y, box.min.z};
        const float high[3] = {box.max.x, box.max.y, box.max.z};
        float enter = 0.0f;
        float exit = Mathf::Infinity;
        for (int axis = 0; axis < 3; ++axis) {
            const float t0 = (low[axis] - _origin[axis]) * _inverse[axis];
            const float t1 = (high[axis] - _origin[axis]) * _inverse[axis];
            enter = std::max(enter, std::min(t0, t1));
            exit = std::min(exit, std::max(t0, t1));
        }
        return enter <= exit ? enter : kMiss;
    }

private:
    static float Inverse(float d) {
        constexpr float kTiny = 1e-20f;
        if (std::fabs(d) < kTiny) d = std::signbit(d) ? -kTiny : kTiny;
        return 1.0f / d;
    }

    float _origin[3];
    float _inverse[3];
};
