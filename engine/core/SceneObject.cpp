/*
 * Carries a scene object through creation, activation, messages and destruction. The engine
 * creates and destroys objects, while TemplateCopy makes the copies. A change of the active flag
 * raises an engine-wide version, which outdates the cached activity of all objects, and then
 * refreshes the components of the object and its descendants.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Engine.h"
#include "engine/core/EngineLog.h"
#include "engine/core/TemplateCopy.h"
#include "engine/core/Transform.h"

SceneObject::SceneObject(Engine& engine, std::string name)
    : _engine(engine),
      _hierarchyVersion(engine._hierarchyVersion),
      _creation(engine._objectsCreated++),
      _name(std::move(name)),
      _transform(std::make_unique<Transform>(*this)) {}

SceneObject::~SceneObject() {
    // Components go while the transform still exists, so their destructors can use it.
    _components.clear();
    _transform.reset();
}

SceneObject& SceneObject::Create(std::string name) {
    return Engine::Current().CreateObject(std::move(name));
}

SceneObject* SceneObject::Find(std::string_view name) {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->Find(name) : nullptr;
}

void SceneObject::Destroy(SceneObject& object, float delaySeconds) {
    object._engine.Destroy(object, delaySeconds);
}

void SceneObject::Destroy(Component& component) {
    component.Object()._engine.Destroy(component);
}

SceneObject& SceneObject::Instantiate(const SceneObject& original, Transform* parent) {
    return TemplateCopy(original).Make(parent);
}

SceneObject& SceneObject::Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation,
                                      Transform* parent) {
    return TemplateCopy(original).Make(parent, TemplateCopy::Pose{position, rotation});
}

bool SceneObject::RefreshActiveInHierarchy() const {
    const Transform* parent = _transform->Parent();
    // Asking the parent may refresh its cache in turn, up towards the root. An active object under
    // an inactive parent gets false.
    _activeInHierarchy = _active && (!parent || parent->Object().ActiveInHierarchy());
    _activeVersion = _hierarchyVersion;
    return _activeInHierarchy;
}

void SceneObject::SetActive(bool active) {
    if (_active == active) return;
    _active = active;
    // The version must move before the refresh, or ActiveInHierarchy() would still give the old
    // cached answer during it.
    HierarchyChanged();
    RefreshHierarchy();
}

void SceneObject::HierarchyChanged() {
    ++_engine._hierarchyVersion;
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        EngineLog::Error("A scene object's layer must be in 0..31, not " + std::to_string(layer));
        return;
    }
    _layer = layer;
}

std::vector<SceneObject*> SceneObject::SelfAndDescendants() const {
    std::vector<SceneObject*> found{const_cast<SceneObject*>(this)};
    // The list grows while it is walked, so objects come level by level, each parent before its
    // children: a root with children A and B, where A has a child C, gives root, A, B, C.
    for (std::size_t i = 0; i < found.size(); ++i)
        for (Transform* child : found[i]->GetTransform().Children()) found.push_back(&child->Object());
    return found;
}

bool SceneObject::SendMessage(std::string_view method, std::optional<std::string_view> argument) {
    Engine::HandlingScope message(_engine);
    bool handled = false;
    // The size is read anew each time, since a handler may attach a component and so reallocate
    // the vector. The |= does not stop at the first component that handles the message.
    for (std::size_t i = 0; i < _components.size(); ++i) handled |= _components[i]->Deliver(method, argument);
    return handled;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    component->_attached = _engine._componentsAttached++;
    if (component->UpdateOrder() < 0) _engine.UpdateEarly(*component);
    _components.push_back(std::move(component));
    // Refreshed only once it is in the list, so that a lookup made from there can find it.
    _components.back()->Refresh();
}

void SceneObject::RefreshHierarchy() {
    for (SceneObject* object : SelfAndDescendants())
        for (std::size_t i = 0; i < object->_components.size(); ++i) object->_components[i]->Refresh();
}

void SceneObject::MarkDestroyed() {
    for (SceneObject* object : SelfAndDescendants()) object->_destroyRequested = true;
}

void SceneObject::RunDestroy() {
    for (std::size_t i = 0; i < _components.size(); ++i) _components[i]->RunDestroy();
}

void SceneObject::FlushDestroyedComponents() {
    // Tests _destroyed, not _destroyRequested: a component whose destruction is only requested
    // stays in the list, though GetComponent already skips it.
    std::erase_if(_components, [](const std::unique_ptr<Component>& c) { return c->_destroyed; });
}
