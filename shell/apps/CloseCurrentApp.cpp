/*
 * Closes the open app on a click; in any other menu state the click does nothing.
 */
#include "shell/apps/CloseCurrentApp.h"

#include "shell/apps/MenuState.h"
#include "shell/input/Clickable.h"

void CloseCurrentApp::OnEnable() {
    if (clickable) clickable->OnClick.Add(this, &CloseCurrentApp::Close);
}

void CloseCurrentApp::OnDisable() {
    if (clickable) clickable->OnClick.Remove(this, &CloseCurrentApp::Close);
}

void CloseCurrentApp::Close() {
    if (MenuState::State() == MenuState::Menu::AppOpen) MenuState::CloseApp();
}
