/*
 * An unset tapProvider passes null, leaving the dispatcher without a provider.
 */
#include "shell/input/SetStartingTapProvider.h"

#include "shell/input/TapManager.h"

void SetStartingTapProvider::Awake() {
    TapManager::SetProvider(tapProvider.Get());
}
