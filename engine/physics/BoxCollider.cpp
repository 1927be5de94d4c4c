#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/core/Transform.h"

std::optional<float> BoxCollider::Raycast(Vector3 origin, Vector3 direction, float maxDistance) const {
    // In the box's own space the ray keeps its parameter, so distances found there are world distances.
    const std::optional<Matrix4x4> toLocal = GetTransform().LocalToWorldMatrix().Inverse();
    if (!toLocal) return std::nullopt;
    const Vector3 o = toLocal->MultiplyPoint3x4(origin);
    const Vector3 d = toLocal->MultiplyVector(direction);
    const float from[3] = {o.x, o.y, o.z};
    const float along[3] = {d.x, d.y, d.z};
    const float middle[3] = {center.x, center.y, center.z};
    const float half[3] = {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};

    float enter = -INFINITY;
    float exit = INFINITY;
    for (int axis = 0; axis < 3; ++axis) {
        const float low = middle[axis] - half[axis] - from[axis];
        const float high = middle[axis] + half[axis] - from[axis];
        if (along[axis] == 0.0f) {
            if (low > 0.0f || high < 0.0f) return std::nullopt;
            continue;
        }
        float t0 = low / along[axis];
        float t1 = high / along[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::fmax(enter, t0);
        exit = std::fmin(exit, t1);
    }
    if (enter > exit || enter < 0.0f || enter > maxDistance) return std::nullopt;
    return enter;
}
