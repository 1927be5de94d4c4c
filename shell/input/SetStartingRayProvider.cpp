/*
 * Hands RaycastManager a raw pointer, null when rayProvider is unset.
 */
#include "shell/input/SetStartingRayProvider.h"

#include "shell/input/RaycastManager.h"

void SetStartingRayProvider::Awake() {
    RaycastManager::SetProvider(rayProvider.Get());
}
