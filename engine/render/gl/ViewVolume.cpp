/*
 * Tests balls against a camera's view: the constructor turns the field of view into sines and
 * cosines of its half angles, and MayShow uses them on the centre in camera space.
 */
#include "engine/render/gl/ViewVolume.h"

#include <cmath>
#include <numbers>

ViewVolume::ViewVolume(const Matrix4x4& worldToView, float verticalFovDegrees, float aspect, float nearPlane,
                       float farPlane)
    : _worldToView(worldToView), _near(nearPlane), _far(farPlane) {
    const float up = verticalFovDegrees * std::numbers::pi_v<float> / 360.0f;
    // The aspect scales the tangent, not the angle: 90 degrees at aspect 2 gives 45 upward but
    // about 63.4 sideways.
    const float side = std::atan(std::tan(up) * aspect);
    _cosUp = std::cos(up);
    _sinUp = std::sin(up);
    _cosSide = std::cos(side);
    _sinSide = std::sin(side);
}

// Against each side plane through the eye, the centre's signed distance outward.
bool ViewVolume::MayShow(Vector3 worldCentre, float radius) const {
    const Vector3 c = _worldToView.MultiplyPoint3x4(worldCentre);
    if (c.z < _near - radius || c.z > _far + radius) return false;
    if (std::abs(c.y) * _cosUp - c.z * _sinUp > radius) return false;
    return std::abs(c.x) * _cosSide - c.z * _sinSide <= radius;
}
