/*
 * Listens for taps while enabled and turns each into one MenuState call chosen by the current
 * state.
 */
#include "shell/apps/LockUnlockOnPalmUpTap.h"

#include "shell/apps/MenuState.h"
#include "shell/input/TapManager.h"
#include "shell/input/WatchFaceDirection.h"

void LockUnlockOnPalmUpTap::OnEnable() {
    TapManager::OnTap.Add(this, &LockUnlockOnPalmUpTap::UpdateMenuState);
}

void LockUnlockOnPalmUpTap::OnDisable() {
    TapManager::OnTap.Remove(this, &LockUnlockOnPalmUpTap::UpdateMenuState);
}

void LockUnlockOnPalmUpTap::UpdateMenuState() {
    // Taps are ignored while the palm is down or no direction component is set.
    if (!watchFaceDirection || !watchFaceDirection->IsWatchFacingUp()) return;
    switch (MenuState::State()) {
        case MenuState::Menu::MenuLocked:
            MenuState::OpenMenu();
            break;
        case MenuState::Menu::MenuOpen:
            MenuState::LockMenu();
            break;
        case MenuState::Menu::AppOpen:
            // This case meets CloseApp's condition that an app is open; locking from here takes a
            // second tap.
            MenuState::CloseApp();
            break;
    }
}
