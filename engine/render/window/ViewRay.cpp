#include "engine/render/window/ViewRay.h"

#include <cmath>

#include "engine/math/Mathf.h"

Ray ViewRay::Through(Vector3 cameraPosition, Quaternion cameraRotation, float verticalFovDegrees,
                     float aspect, Vector2 point) {
    // Camera space: x right, y up, z forward; the view's top edge is at y = tan(fov / 2) on the plane z = 1.
    const float halfHeight = std::tan(verticalFovDegrees * 0.5f * Mathf::Deg2Rad);
    const Vector3 local{(2.0f * point.x - 1.0f) * halfHeight * aspect, (1.0f - 2.0f * point.y) * halfHeight,
                        1.0f};
    return Ray(cameraPosition, cameraRotation * local);
}
