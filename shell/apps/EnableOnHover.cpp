/*
 * Keeps a list of objects active between StartHover and EndHover, starting with them off and
 * skipping empty entries.
 */
#include "shell/apps/EnableOnHover.h"

#include "engine/core/SceneObject.h"

void EnableOnHover::Awake() {
    EndHover();
}

void EnableOnHover::StartHover() {
    SetObjectsActive(true);
}

void EnableOnHover::EndHover() {
    SetObjectsActive(false);
}

void EnableOnHover::SetObjectsActive(bool active) {
    for (const Ref<SceneObject>& object : objectsToEnable)
        if (object) object->SetActive(active);
}
