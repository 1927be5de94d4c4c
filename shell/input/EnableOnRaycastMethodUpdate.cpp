/*
 * Switches the objects of the listed ray sources on or off whenever RaycastManager announces a
 * source, and once in Start for the source already set.
 */
#include "shell/input/EnableOnRaycastMethodUpdate.h"

#include "engine/core/SceneObject.h"
#include "shell/input/RaycastManager.h"

void EnableOnRaycastMethodUpdate::OnEnable() {
    RaycastManager::OnRaycastProviderUpdated.Add(this, &EnableOnRaycastMethodUpdate::UpdateEnabled);
}

void EnableOnRaycastMethodUpdate::Start() {
    UpdateEnabled(RaycastManager::Provider());
}

void EnableOnRaycastMethodUpdate::OnDisable() {
    RaycastManager::OnRaycastProviderUpdated.Remove(this, &EnableOnRaycastMethodUpdate::UpdateEnabled);
}

// A null activeProvider matches no set entry, so the listed objects all go inactive.
void EnableOnRaycastMethodUpdate::UpdateEnabled(RayProvider* activeProvider) {
    for (const Ref<RayProvider>& provider : providers)
        if (provider) provider->Object().SetActive(provider == activeProvider);
}
