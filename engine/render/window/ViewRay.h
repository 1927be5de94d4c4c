#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Ray.h"

// The ray from a camera through a point of its view, the inverse of a perspective projection: what lies
// under a pixel lies on it.
class ViewRay {
public:
    // point: where in the view, as fractions of its width and height from the top left (0.5, 0.5 is the
    // centre); aspect: the view's width over its height.
    static Ray Through(Vector3 cameraPosition, Quaternion cameraRotation, float verticalFovDegrees,
                       float aspect, Vector2 point);
};
