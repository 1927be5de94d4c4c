/*
 * Compares its own ray source with each announced one to switch the target. OnEnable also applies
 * the current source, which catches changes made while disabled.
 */
#include "shell/input/EnableTargetOnInputMethodChange.h"

#include "engine/core/SceneObject.h"
#include "shell/input/RaycastManager.h"

void EnableTargetOnInputMethodChange::OnEnable() {
    RaycastManager::OnRaycastProviderUpdated.Add(this, &EnableTargetOnInputMethodChange::SetTargetActive);
    SetTargetActive(RaycastManager::Provider());
}

void EnableTargetOnInputMethodChange::OnDisable() {
    RaycastManager::OnRaycastProviderUpdated.Remove(this, &EnableTargetOnInputMethodChange::SetTargetActive);
}

void EnableTargetOnInputMethodChange::SetTargetActive(RayProvider* obj) {
    // An unset rayProvider hides the target even when the current source is null.
    if (target) target->SetActive(rayProvider && rayProvider == obj);
}
