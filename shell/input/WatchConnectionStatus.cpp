/*
 * Both watch events lead to one handler, which does not care which of them fired: it reads the
 * manager's current state and sets the two images to opposite visibility.
 */
#include "shell/input/WatchConnectionStatus.h"

#include "engine/core/SceneObject.h"
#include "sdk/components/WatchManager.h"
#include "shell/input/Watch.h"

void WatchConnectionStatus::OnEnable() {
    WatchManager* manager = Watch::Manager();
    if (!manager) return;
    // Either event may be null, so each is tested on its own here and in OnDisable.
    if (manager->m_ConnectEvent) manager->m_ConnectEvent->Add(this, &WatchConnectionStatus::ConnectionEvent);
    if (manager->m_DisconnectEvent)
        manager->m_DisconnectEvent->Add(this, &WatchConnectionStatus::ConnectionEvent);
    // Shows the present state at once, since the events report only later changes.
    ConnectionEvent();
}

void WatchConnectionStatus::OnDisable() {
    WatchManager* manager = Watch::Manager();
    if (!manager) return;
    if (manager->m_ConnectEvent)
        manager->m_ConnectEvent->Remove(this, &WatchConnectionStatus::ConnectionEvent);
    if (manager->m_DisconnectEvent)
        manager->m_DisconnectEvent->Remove(this, &WatchConnectionStatus::ConnectionEvent);
}

void WatchConnectionStatus::ConnectionEvent() {
    WatchManager* manager = Watch::Manager();
    // Without a manager both images stay as they were.
    if (!manager) return;
    const bool connected = manager->IsConnected();
    if (watchConnectedImage) watchConnectedImage->SetActive(connected);
    if (watchNotConnectedImage) watchNotConnectedImage->SetActive(!connected);
}
