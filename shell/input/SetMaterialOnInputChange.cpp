/*
 * Picks the active or inactive material by comparing its own ray source with the current one.
 * Awake must find the mesh before OnEnable applies the first material, which would otherwise wait
 * for the next change of source.
 */
#include "shell/input/SetMaterialOnInputChange.h"

#include "engine/render/MeshRenderer.h"
#include "shell/input/RaycastManager.h"

void SetMaterialOnInputChange::Awake() {
    mesh = GetComponent<MeshRenderer>();
}

void SetMaterialOnInputChange::OnEnable() {
    RaycastManager::OnRaycastProviderUpdated.Add(this, &SetMaterialOnInputChange::SetMaterial);
    SetMaterial(RaycastManager::Provider());
}

void SetMaterialOnInputChange::OnDisable() {
    RaycastManager::OnRaycastProviderUpdated.Remove(this, &SetMaterialOnInputChange::SetMaterial);
}

void SetMaterialOnInputChange::SetMaterial(RayProvider* newProvider) {
    if (mesh) mesh->SetMaterial(rayProvider && rayProvider == newProvider ? active : inactive);
}
