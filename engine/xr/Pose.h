#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

// A world position and rotation.
struct Pose {
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
};
