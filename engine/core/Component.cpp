/*
 * Drives a component through its life. Refresh compares the state the component should have with
 * the one it has and calls Awake, OnEnable or OnDisable on a difference; SetEnabled and RunDestroy
 * change a flag and leave those calls to it. Hooks run inside EngineLog::Guard, and the state
 * flags change before the hook is called, so a hook that leads back into Refresh finds the new
 * state and is not run twice.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/EngineLog.h"

namespace {
// Both constructors read this, so SetConstructingOwner has to be called before a component is
// made, on the same thread.
thread_local SceneObject* t_constructingOwner = nullptr;
}  // namespace

Component::Component() : _object(t_constructingOwner) {}

Component::Component(const Component& original)
    : EngineObject(original), _object(t_constructingOwner), _enabled(original._enabled) {}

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

std::string Component::DisplayText() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle returns memory from malloc, hence free as the deleter.
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    // The class's own name, without the namespaces around it.
    std::string_view name = status == 0 ? demangled.get() : mangled;
    // Looks for the last "::" before any '<', so that one inside a template argument does not cut
    // the name: "a::Box<b::Item>" becomes "Box<b::Item>".
    const std::size_t qualifier = name.substr(0, name.find('<')).rfind("::");
    if (qualifier != std::string_view::npos) name.remove_prefix(qualifier + 2);
    return _object->Name() + " (" + std::string(name) + ")";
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
    // _enabled is read after Awake has run, so a component that disables itself there gets no
    // OnEnable.
    const bool shouldLive = shouldAwake && _enabled;
    if (shouldLive == _live) return;
    _live = shouldLive;
    Engine& engine = _object->GetEngine();
    // Counts live components whose Start is still due: one disabled before it started is taken off
    // again here, and RunStart takes off those it starts.
    if (!_started) engine._awaitingStart += _live ? 1 : -1;
    engine.LiveChanged(*this);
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
    --_object->GetEngine()._awaitingStart;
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
    // With _destroyed set, Refresh can only end the live state, so a live component gets OnDisable
    // before OnDestroy.
    Refresh();
    // A component whose object was never active has had no Awake, and so gets no OnDestroy either.
    if (_awoken) EngineLog::Guard([this] { OnDestroy(); });
    _object->GetEngine().StopCoroutines(*this);
}

void Component::StartCoroutine(Coroutine routine) {
    _object->GetEngine().StartCoroutine(std::move(routine), this);
}
