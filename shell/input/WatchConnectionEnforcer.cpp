/*
 * Polls the watch's connection every frame instead of listening to its events. Update first
 * retries a lost connection when due, then switches the objects only if the state differs from the
 * last one handled.
 */
#include "shell/input/WatchConnectionEnforcer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "sdk/components/WatchManager.h"
#include "shell/input/Watch.h"

void WatchConnectionEnforcer::Start() {
    WatchManager* manager = Watch::Manager();
    if (!manager) return;
    // Needed because wasConnected begins false: Update sees no change for a watch that is
    // disconnected from the start.
    if (!manager->IsConnected()) SetDisabled();
    lastConnectionTime = Time::time();
}

void WatchConnectionEnforcer::Update() {
    WatchManager* manager = Watch::Manager();
    if (!manager) return;
    AttemptReconnectIfTimedOut(*manager);
    const bool connected = manager->IsConnected();
    if (connected == wasConnected) return;
    wasConnected = connected;
    if (connected)
        SetEnabled();
    else
        SetDisabled();
}

void WatchConnectionEnforcer::AttemptReconnectIfTimedOut(WatchManager& manager) {
    // Measured from the last attempt, not from the loss: with an attempt at 0 s, a connection lost
    // at 300 s is retried in the same Update.
    if (Time::time() - lastConnectionTime < kReconnectSeconds || manager.IsConnected()) return;
    manager.Connect();
    lastConnectionTime = Time::time();
}

void WatchConnectionEnforcer::SetEnabled() {
    SetConnectedState(true);
}

void WatchConnectionEnforcer::SetDisabled() {
    SetConnectedState(false);
}

void WatchConnectionEnforcer::SetConnectedState(bool connected) {
    for (const Ref<SceneObject>& object : enableWithConnectedWatch)
        if (object) object->SetActive(connected);
    if (disableWithConnectedWatch) disableWithConnectedWatch->SetActive(!connected);
}
