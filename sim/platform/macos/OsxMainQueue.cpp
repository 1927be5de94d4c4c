/*
 * Carries answers from whichever thread posts them to the central's callback, by way of an engine
 * message addressed to a named scene object. Ensure must have made that object before a posted
 * message can find it.
 */
#include "sim/platform/macos/OsxMainQueue.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "sim/platform/macos/OsxCentral.h"

namespace Kavu::Sim {

namespace {

constexpr std::string_view kDeliver = "Deliver";

}  // namespace

void OsxMainQueue::Ensure(std::weak_ptr<const OsxCentral> central) {
    // Without an engine nothing could be delivered anyway.
    if (!Engine::TryCurrent()) return;
    SceneObject* object = SceneObject::Find(kObjectName);
    if (!object) {
        object = &SceneObject::Create(std::string(kObjectName));
        SceneObject::DontDestroyOnLoad(*object);
    }
    OsxMainQueue* queue = object->GetComponent<OsxMainQueue>();
    if (!queue) queue = &object->AddComponent<OsxMainQueue>();
    // Set on each call, so an existing queue delivers to the newest central.
    queue->_central = std::move(central);
}

void OsxMainQueue::Post(std::string message) {
    Engine::Post(std::string(kObjectName), std::string(kDeliver), std::move(message));
}

bool OsxMainQueue::OnMessage(std::string_view method, std::optional<std::string_view> argument) {
    if (method != kDeliver) return Component::OnMessage(method, argument);
    // A message that outlives its central still counts as handled but goes nowhere.
    const auto central = _central.lock();
    if (argument && central) central->Deliver(*argument);
    return true;
}

}  // namespace Kavu::Sim
