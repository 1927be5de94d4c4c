/*
 * Forwards clicks on the widget to MenuState while enabled; MenuState decides whether the app
 * really opens.
 */
#include "shell/apps/MiniApp.h"

#include "shell/apps/MenuState.h"
#include "shell/input/Clickable.h"

void MiniApp::OnEnable() {
    if (clickable) clickable->OnClick.Add(this, &MiniApp::OpenApp);
}

void MiniApp::OnDisable() {
    if (clickable) clickable->OnClick.Remove(this, &MiniApp::OpenApp);
}

void MiniApp::OpenApp() {
    MenuState::OpenApp(this);
}
