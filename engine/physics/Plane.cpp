#include "engine/physics/Plane.h"

#include <cmath>

Plane::Plane(Vector3 normal, Vector3 point)
    : _normal(normal.Normalized()), _distance(-Vector3::Dot(normal.Normalized(), point)) {}

std::optional<float> Plane::Raycast(const Ray& ray) const {
    const float along = Vector3::Dot(ray.Direction(), _normal);
    // Parallel rays never cross; the tolerance keeps near-parallel ones from giving huge distances.
    if (std::fabs(along) < 1e-6f) return std::nullopt;
    const float enter = -GetDistanceToPoint(ray.Origin()) / along;
    if (enter <= 0.0f) return std::nullopt;
    return enter;
}
