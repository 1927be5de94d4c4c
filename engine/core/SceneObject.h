#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/EngineObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class Component;
class Engine;
class Transform;

// A named object of the scene: an active flag, a transform, components found by type, and a persistent
// flag that survives loading another scene. Created and destroyed through the engine.
class SceneObject : public EngineObject {
public:
    SceneObject(Engine& engine, std::string name);
    ~SceneObject() override;

    // Creates an object in the current engine's scene.
    static SceneObject& Create(std::string name);
    // The first live, active object with that name, or null.
    static SceneObject* Find(std::string_view name);
    // Destroys the object (and its children) at the end of the current message or frame, or after delay.
    static void Destroy(SceneObject& object, float delaySeconds = 0.0f);
    static void Destroy(Component& component);
    static void DontDestroyOnLoad(SceneObject& object) { object.SetPersistent(true); }
    // A copy of original with its children and components (see TemplateCopy), under parent (null for a
    // root), at the original's local pose, or at a world position and rotation.
    static SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr);
    static SceneObject& Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation,
                                    Transform* parent = nullptr);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    bool ActiveSelf() const { return _active; }
    // Asked for every object every frame: the cached answer is inline.
    bool ActiveInHierarchy() const {
        return _activeVersion == _hierarchyVersion ? _activeInHierarchy : RefreshActiveInHierarchy();
    }
    void SetActive(bool active);

    // The physics layer, 0 to 31 (0 unless set); ray casts select objects by layer masks.
    int Layer() const { return _layer; }
    // A layer outside 0..31 is refused with an error line, and the layer stays.
    void SetLayer(int layer);

    bool IsPersistent() const { return _persistent; }
    void SetPersistent(bool persistent) { _persistent = persistent; }
    bool IsDestroyRequested() const { return _destroyRequested; }

    Transform& GetTransform() const { return *_transform; }
    Engine& GetEngine() const { return _engine; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Calls visit(T&) for each of its components of type T, allocating nothing.
    template <class T, class Visit>
    void ForEachComponent(Visit&& visit) const;
    template <class T>
    T* GetComponentInChildren() const;

    // This object, then its descendants depth first.
    std::vector<SceneObject*> SelfAndDescendants() const;

    // Calls the method on every component that has it, now, on this thread; destructions it requests are
    // carried out once it returns.
    bool SendMessage(std::string_view method, std::optional<std::string_view> argument = std::nullopt);

private:
    friend class Engine;
    friend class Component;
    friend class TemplateCopy;
    friend class Transform;

    static void SetConstructingOwner(SceneObject* owner);
    void Attach(std::unique_ptr<Component> component);
    void RefreshHierarchy();
    bool RefreshActiveInHierarchy() const;
    // Every object's cached ActiveInHierarchy() is stale once an activation or a parent changes.
    void HierarchyChanged();
    void MarkDestroyed();
    void RunDestroy();
    // Removes components whose destruction was requested; returns whether any went.
    void FlushDestroyedComponents();
    std::size_t ComponentCount() const { return _components.size(); }
    Component& ComponentAt(std::size_t index) const { return *_components[index]; }

    Engine& _engine;
    // The engine's count of activation and parent changes.
    const std::uint64_t& _hierarchyVersion;
    // Its place in the order of creation, among all objects of the engine.
    const std::uint64_t _creation;
    std::string _name;
    bool _active = true;
    bool _persistent = false;
    int _layer = 0;
    bool _destroyRequested = false;
    // ActiveInHierarchy() as of _activeVersion.
    mutable bool _activeInHierarchy = true;
    mutable std::uint64_t _activeVersion = 0;
    std::unique_ptr<Transform> _transform;
    std::vector<std::unique_ptr<Component>> _components;
};

#include "engine/core/Component.h"

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
    SetConstructingOwner(this);
    std::unique_ptr<T> component;
    try {
        component = std::make_unique<T>(std::forward<Args>(args)...);
    } catch (...) {
        SetConstructingOwner(nullptr);
        throw;
    }
    SetConstructingOwner(nullptr);
    T& added = *component;
    Attach(std::move(component));
    return added;
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& component : _components)
        if (!component->_destroyRequested)
            if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : _components)
        if (!component->_destroyRequested)
            if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
    return found;
}

template <class T, class Visit>
void SceneObject::ForEachComponent(Visit&& visit) const {
    for (const auto& component : _components)
        if (!component->_destroyRequested)
            if (auto* typed = dynamic_cast<T*>(component.get())) visit(*typed);
}

template <class T>
T* SceneObject::GetComponentInChildren() const {
    for (SceneObject* object : SelfAndDescendants())
        if (object->ActiveInHierarchy())
            if (T* found = object->GetComponent<T>()) return found;
    return nullptr;
}
