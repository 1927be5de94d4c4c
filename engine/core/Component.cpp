#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/EngineLog.h"

namespace {
thread_local SceneObject* t_constructingOwner = nullptr;
}  // namespace

Component::Component() : _object(t_constructingOwner) {}

void SceneObject::SetConstructingOwner(SceneObject* owner) {
    t_constructingOwner = owner;
}

Transform& Component::GetTransform() const {
    return _object->GetTransform();
}

void Component::SetEnabled(bool enabled) {
    _enabled = enabled;
    Refresh();
}

bool Component::OnMessage(std::string_view, std::optional<std::string_view>) {
    return false;
}

void Component::Refresh() {
    const bool shouldAwake = !_destroyed && _object->ActiveInHierarchy();
    if (shouldAwake && !_awoken) {
        _awoken = true;
        EngineLog::Guard([this] { Awake(); });
    }
    const bool shouldLive = shouldAwake && _enabled;
    if (shouldLive == _live) return;
    _live = shouldLive;
    EngineLog::Guard([this] {
        if (_live)
            OnEnable();
        else
            OnDisable();
    });
}

void Component::RunStart() {
    if (!_live || _started) return;
    _started = true;
    EngineLog::Guard([this] { Start(); });
}

void Component::RunUpdate() {
    if (!_live || !_started) return;
    EngineLog::Guard([this] { Update(); });
}

void Component::RunQuit() {
    if (!_live) return;
    EngineLog::Guard([this] { OnApplicationQuit(); });
}

bool Component::Deliver(std::string_view method, std::optional<std::string_view> argument) {
    if (_destroyRequested || _object->IsDestroyRequested()) return false;
    bool handled = true;  // a method that throws was still found
    EngineLog::Guard([&] { handled = OnMessage(method, argument); });
    return handled;
}

void Component::RunDestroy() {
    if (_destroyed) return;
    _destroyed = true;
    Refresh();
    if (_awoken) EngineLog::Guard([this] { OnDestroy(); });
    _object->GetEngine().StopCoroutines(*this);
}

void Component::StartCoroutine(Coroutine routine) {
    _object->GetEngine().StartCoroutine(std::move(routine), this);
}
