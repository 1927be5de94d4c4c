#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

Camera* Camera::Main() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return nullptr;
    for (SceneObject* object : engine->Objects())
        for (Camera* camera : object->GetComponents<Camera>())
            if (camera->isMain && camera->IsActiveAndEnabled()) return camera;
    return nullptr;
}

Ray Camera::ForwardRay() const {
    return Ray(GetTransform().Position(), GetTransform().Forward());
}
