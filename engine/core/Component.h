#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Coroutine.h"
#include "engine/core/EngineObject.h"

class SceneObject;
class Transform;

// Behaviour attached to a scene object. The engine calls the hooks in this order: Awake when the object
// is first active, OnEnable whenever it becomes active and enabled, Start once at the start of its first
// frame, Update every frame, OnDisable, OnDestroy; OnApplicationQuit when the application quits. In a
// frame, Update runs in creation order, after the Update of the few classes that update early.
class Component : public EngineObject {
public:
    ~Component() override = default;

    SceneObject& Object() const { return *_object; }
    Transform& GetTransform() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return _live; }
    bool IsDestroyRequested() const { return _destroyRequested; }

    template <class T>
    T* GetComponent() const;

    // Starts a per-frame routine: it runs now up to its first wait, is resumed on the main thread in the
    // frames that follow, and ends when this component is destroyed.
    void StartCoroutine(Coroutine routine);
    // The display text engines print for a component: its object's name and its class's name (without
    // namespaces), "Dialer (MiniApp)".
    std::string DisplayText() const;

protected:
    // Components are made by SceneObject::AddComponent, which gives them their object before the
    // derived constructor runs, so constructors may use Object().
    Component();
    // Template copies (Cloneable) copy the derived fields; the copy gets its object as a new component does
    // and starts with fresh engine state: not yet awoken, enabled as the original was.
    Component(const Component& original);
    Component& operator=(const Component&) = delete;

    // The copy a template copy makes of this component, not yet attached; null for a class that cannot
    // be copied. Cloneable<Self> writes it.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // This one only notes that the class has no Update of its own, so that frames skip the call; an
    // override never calls it.
    virtual void Update() { _updateIsEmpty = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    // Where this class's Update runs in a frame: below 0, before every component of order 0 (the
    // default), lower orders first, equal orders in creation order. For a component whose per-frame
    // result others read in their own Update. Asked once, when the component is attached.
    virtual int UpdateOrder() const { return 0; }
    // The editor's moment: its editor-set fields were edited in the editor (see Editor::FieldsEdited).
    // Never called at run time.
    virtual void OnValidate() {}

    // Send-message-by-name: returns true when the component has a method of that name. The argument is
    // absent when the sender passed none (or a null string).
    virtual bool OnMessage(std::string_view method, std::optional<std::string_view> argument);

private:
    friend class SceneObject;
    friend class Engine;
    friend class Editor;
    friend class TemplateCopy;

    void RunStart();
    void RunUpdate();
    void RunQuit();
    bool Deliver(std::string_view method, std::optional<std::string_view> argument);
    // Brings the enabled state in line with the object's activity, calling Awake/OnEnable/OnDisable.
    void Refresh();
    void RunDestroy();

    SceneObject* _object;
    // Its place in the order of attachment, among all components of the engine.
    std::uint64_t _attached = 0;
    bool _enabled = true;
    bool _awoken = false;
    bool _live = false;
    bool _started = false;
    bool _updatesEarly = false;
    bool _updateIsEmpty = false;
    // In the engine's list of updaters.
    bool _listed = false;
    bool _destroyRequested = false;
    bool _destroyed = false;
};

#include "engine/core/SceneObject.h"

template <class T>
T* Component::GetComponent() const {
    return _object->GetComponent<T>();
}
