/*
 * Awake copies the editor-set reference into the static one behind Manager(), so a Watch created
 * later replaces the earlier manager.
 */
#include "shell/input/Watch.h"

#include <string>

#include "engine/core/EngineLog.h"
#include "engine/core/Transform.h"
#include "sdk/components/WatchManager.h"

void Watch::TurnWithWatch(Transform& transform) {
    if (WatchManager* manager = Manager()) transform.SetRotation(manager->Orientation());
}

void Watch::Awake() {
    _manager = watchManager;
    EngineLog::Info("watch manager = " + (watchManager ? watchManager->DisplayText() : std::string()));
}
