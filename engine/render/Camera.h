#pragma once

#include "engine/core/Cloneable.h"
#include "engine/physics/Ray.h"

// A camera. The one marked main is the headset's view; its forward ray is where the user looks.
class Camera : public Cloneable<Camera> {
public:
    bool isMain = false;  // editor-set

    // The first live, enabled camera marked main, or null.
    static Camera* Main();

    // From the camera's world position along its forward axis.
    Ray ForwardRay() const;
};
