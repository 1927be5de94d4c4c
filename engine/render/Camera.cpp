#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

Camera* Camera::Main() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return nullptr;
    Camera* main = nullptr;
    // Every frame draws from it, so the walk allocates nothing.
    engine->ForEachObject([&](const SceneObject& object) {
        object.ForEachComponent<Camera>([&](Camera& camera) {
            if (!main && camera.isMain && camera.IsActiveAndEnabled()) main = &camera;
        });
    });
    return main;
}

Ray Camera::ForwardRay() const {
    return Ray(GetTransform().Position(), GetTransform().Forward());
}
