/*
 * Stores the new state before raising events, so listeners that read it see the new value;
 * CloseApp is the exception, as it raises its own event first.
 */
#include "shell/apps/MenuState.h"

#include "shell/apps/MiniApp.h"

void MenuState::OpenApp(MiniApp* app) {
    if (_state != Menu::MenuOpen) return;
    _state = Menu::AppOpen;
    _openedApp = Ref<MiniApp>(app);
    OnAppOpened.Raise(app);
    OnMenuStateChanged.Raise();
}

void MenuState::CloseApp() {
    // Listeners of the close still see the closing app as open.
    OnAppClosed.Raise(_openedApp.Get());
    _openedApp = nullptr;
    // Also raises the opened and changed events, so CloseApp raises neither itself.
    OpenMenu();
}

void MenuState::OpenMenu() {
    _state = Menu::MenuOpen;
    OnMenuOpened.Raise();
    OnMenuStateChanged.Raise();
}

void MenuState::LockMenu() {
    _state = Menu::MenuLocked;
    OnMenuLocked.Raise();
    OnMenuStateChanged.Raise();
}
