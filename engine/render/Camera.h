#pragma once

#include "engine/core/Cloneable.h"
#include "engine/physics/Ray.h"

class Engine;

// A camera. The one marked main is the headset's view; its forward ray is where the user looks.
class Camera : public Cloneable<Camera> {
public:
    Camera();
    Camera(const Camera& original);
    ~Camera() override;

    bool isMain = false;  // editor-set

    // The first live, enabled camera marked main, or null. Asked every frame, so it looks through the
    // cameras, not through every component of the scene.
    static Camera* Main();

    // From the camera's world position along its forward axis.
    Ray ForwardRay() const;

private:
    bool IsMainOf(const Engine& engine) const;
    static Camera* FirstMainInObjectOrder(Engine& engine);
};
