#pragma once

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"

// Colliders on new root objects at a world position, for the ray-cast tests' scenes.
inline BoxCollider& Box(const char* name, Vector3 position, Vector3 size = Vector3::one()) {
    BoxCollider& box = SceneObject::Create(name).AddComponent<BoxCollider>();
    box.GetTransform().SetPosition(position);
    box.size = size;
    return box;
}

inline SphereCollider& Sphere(const char* name, Vector3 position) {
    SphereCollider& sphere = SceneObject::Create(name).AddComponent<SphereCollider>();
    sphere.GetTransform().SetPosition(position);
    return sphere;
}
