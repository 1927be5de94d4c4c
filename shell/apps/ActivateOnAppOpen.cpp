/*
 * Switches the target object on when the chosen app opens and off when it closes, ignoring other
 * apps.
 */
#include "shell/apps/ActivateOnAppOpen.h"

#include "shell/apps/MenuState.h"
#include "shell/apps/MiniApp.h"

// An app opened while this component is disabled is not caught up on here; only later events
// count.
void ActivateOnAppOpen::OnEnable() {
    MenuState::OnAppOpened.Add(this, &ActivateOnAppOpen::AppOpened);
    MenuState::OnAppClosed.Add(this, &ActivateOnAppOpen::AppClosed);
}

void ActivateOnAppOpen::OnDisable() {
    MenuState::OnAppOpened.Remove(this, &ActivateOnAppOpen::AppOpened);
    MenuState::OnAppClosed.Remove(this, &ActivateOnAppOpen::AppClosed);
}

void ActivateOnAppOpen::AppOpened(MiniApp* opened) {
    if (app == opened && targetToActivate) targetToActivate->SetActive(true);
}

void ActivateOnAppOpen::AppClosed(MiniApp* closed) {
    if (app == closed && targetToActivate) targetToActivate->SetActive(false);
}
