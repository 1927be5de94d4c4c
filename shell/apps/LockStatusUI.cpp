/*
 * Redraws the prompt when the palm flips or the menu changes state. Both events lead to one
 * handler that carries no data and reads the current direction and state afresh, so it doesn't
 * matter which came first.
 */
#include "shell/apps/LockStatusUI.h"

#include "engine/render/Text.h"
#include "shell/apps/MenuState.h"
#include "shell/input/WatchFaceDirection.h"

void LockStatusUI::OnEnable() {
    WatchFaceDirection::OnWatchFaceDirectionFlipped.Add(this, &LockStatusUI::FaceFlipped);
    // MenuState stores the new state before raising this event, so the text chosen in ShowUI is up
    // to date.
    MenuState::OnMenuStateChanged.Add(this, &LockStatusUI::FaceFlipped);
    // Changes made while this was disabled were not heard, so the prompt is refreshed at once.
    FaceFlipped();
}

void LockStatusUI::OnDisable() {
    WatchFaceDirection::OnWatchFaceDirectionFlipped.Remove(this, &LockStatusUI::FaceFlipped);
    MenuState::OnMenuStateChanged.Remove(this, &LockStatusUI::FaceFlipped);
}

void LockStatusUI::FaceFlipped() {
    // With no direction component set, the prompt stays hidden.
    if (watchFaceDirection && watchFaceDirection->IsWatchFacingUp())
        ShowUI();
    else
        HideUI();
}

void LockStatusUI::ShowUI() {
    if (showHideUI) showHideUI->SetActive(true);
    if (!unlockText) return;
    switch (MenuState::State()) {
        case MenuState::Menu::MenuLocked:
            unlockText->SetContent("Tap to unlock");
            break;
        case MenuState::Menu::MenuOpen:
            unlockText->SetContent("Tap to lock");
            break;
        case MenuState::Menu::AppOpen:
            unlockText->SetContent("Return to menu");
            break;
    }
}

void LockStatusUI::HideUI() {
    if (showHideUI) showHideUI->SetActive(false);
}
