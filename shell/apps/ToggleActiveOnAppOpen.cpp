/*
 * Switches one target object off when a listed app opens and on again at a close, driven by
 * MenuState's two events while enabled.
 */
#include "shell/apps/ToggleActiveOnAppOpen.h"

#include "shell/apps/MenuState.h"
#include "shell/apps/MiniApp.h"

void ToggleActiveOnAppOpen::OnEnable() {
    MenuState::OnAppOpened.Add(this, &ToggleActiveOnAppOpen::AppOpened);
    MenuState::OnAppClosed.Add(this, &ToggleActiveOnAppOpen::AppClosed);
    // A target enabled while its app is already open hides at once.
    AppOpened(MenuState::OpenedApp());
}

void ToggleActiveOnAppOpen::OnDisable() {
    MenuState::OnAppOpened.Remove(this, &ToggleActiveOnAppOpen::AppOpened);
    MenuState::OnAppClosed.Remove(this, &ToggleActiveOnAppOpen::AppClosed);
}

// An app outside the list leaves the target as it was.
void ToggleActiveOnAppOpen::AppOpened(MiniApp* opened) {
    for (const Ref<MiniApp>& app : appDeactivateTarget)
        if (app == opened && target) target->SetActive(false);
}

// The closed app is not compared with the list.
void ToggleActiveOnAppOpen::AppClosed(MiniApp*) {
    if (target) target->SetActive(true);
}
