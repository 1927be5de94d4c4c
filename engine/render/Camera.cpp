/*
 * Keeps a list of living cameras so that the main one is found without walking the scene.
 * Constructors and the destructor maintain the list under a mutex, and the lookup holds the same
 * mutex while it filters by the current engine.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace {

// Every camera alive, of every engine.
std::mutex camerasMutex;
// Not owned: each camera takes itself out when destroyed.
std::vector<Camera*> cameras;

void Register(Camera* camera) {
    std::lock_guard lock(camerasMutex);
    cameras.push_back(camera);
}

}  // namespace

Camera::Camera() {
    Register(this);
}

Camera::Camera(const Camera& original) : Cloneable<Camera>(original), isMain(original.isMain) {
    Register(this);
}

Camera::~Camera() {
    std::lock_guard lock(camerasMutex);
    std::erase(cameras, this);
}

Camera* Camera::Main() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return nullptr;
    Camera* found = nullptr;
    {
        std::lock_guard lock(camerasMutex);
        for (Camera* camera : cameras) {
            // The list spans engines, so another engine's main camera has to be passed over here.
            if (!camera->IsMainOf(*engine)) continue;
            // With several, the first is decided by the order of their objects.
            if (found) return FirstMainInObjectOrder(*engine);
            found = camera;
        }
    }
    return found;
}

bool Camera::IsMainOf(const Engine& engine) const {
    return isMain && IsActiveAndEnabled() && !IsDestroyRequested() && &Object().GetEngine() == &engine &&
           !Object().IsDestroyRequested();
}

// Runs with camerasMutex held by Main, so nothing in here may create or destroy a camera: that
// would lock the mutex a second time.
Camera* Camera::FirstMainInObjectOrder(Engine& engine) {
    for (SceneObject* object : engine.Objects())
        for (Camera* camera : object->GetComponents<Camera>())
            if (camera->isMain && camera->IsActiveAndEnabled()) return camera;
    return nullptr;
}

Ray Camera::ForwardRay() const {
    return Ray(GetTransform().Position(), GetTransform().Forward());
}
