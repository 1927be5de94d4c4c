/*
 * Copies a template in passes: objects with their transforms, then component clones, then the
 * noted Refs, and attaching last. A map from each template object, transform and component to its
 * counterpart links the passes, and the RefCopyLog reads it while components are cloned.
 */
#include "engine/core/TemplateCopy.h"

#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineLog.h"
#include "engine/core/RefCopyLog.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

SceneObject& TemplateCopy::Make(Transform* parent, std::optional<Pose> worldPose) {
    Engine& engine = _original.GetEngine();
    // Listed before any copy exists, so a parent inside the template does not make the copy
    // include itself.
    const std::vector<SceneObject*> originals = _original.SelfAndDescendants();

    // The objects first, parents before children, so every Ref target in the template has its place.
    std::vector<SceneObject*> copies;
    for (const SceneObject* original : originals) {
        SceneObject& copy =
            engine.CreateObject(original == &_original ? original->Name() + "(Clone)" : original->Name());
        // Set directly rather than through SetActive, so the version has to be raised by hand.
        copy._active = original->_active;
        copy.HierarchyChanged();
        copy._layer = original->_layer;
        const Transform& from = original->GetTransform();
        Transform& to = copy.GetTransform();
        // The lookup with at() relies on the list order: a parent's transform is entered before
        // its children are reached. The root takes the caller's parent instead.
        to.SetParent(
            original == &_original ? parent : static_cast<Transform*>(_counterparts.at(from.Parent())),
            false);
        to.SetLocalPosition(from.LocalPosition());
        to.SetLocalRotation(from.LocalRotation());
        to.SetLocalScale(from.LocalScale());
        _counterparts[original] = &copy;
        _counterparts[&from] = &to;
        copies.push_back(&copy);
    }
    if (worldPose) {
        // Set after the root has its parent, replacing the local pose copied above. The children
        // keep their local poses and so move with the root.
        copies.front()->GetTransform().SetPosition(worldPose->position);
        copies.front()->GetTransform().SetRotation(worldPose->rotation);
    }
    // A null entry marks a component without a copy. If a left-out component had no entry, Note
    // would ignore a Ref to it, and that Ref would keep pointing into the template.
    for (const SceneObject* original : originals)
        for (const auto& component : original->_components) _counterparts[component.get()] = nullptr;

    std::vector<std::pair<SceneObject*, std::unique_ptr<Component>>> clones;
    // Copies left out live until their Refs, noted as they were copied, are re-pointed.
    std::vector<std::unique_ptr<Component>> leftOut;
    {
        // Cloning has to run inside this block, because a Ref's copy constructor notes itself only
        // while a log is active.
        RefCopyLog log(_counterparts);
        for (std::size_t i = 0; i < originals.size(); ++i) {
            for (const auto& component : originals[i]->_components) {
                if (component->_destroyRequested) continue;
                SceneObject::SetConstructingOwner(copies[i]);
                std::unique_ptr<Component> clone;
                EngineLog::Guard([&] { clone = component->Clone(); });
                SceneObject::SetConstructingOwner(nullptr);
                // A class below a cloneable base that is not cloneable itself would be copied as its base.
                const Component* copied = clone.get();
                const Component& from = *component;
                if (!copied || typeid(*copied) != typeid(from)) {
                    EngineLog::Warning(
                        "Instantiate: " + component->DisplayText() +
                        " cannot be copied; its class must derive from Cloneable<itself, base>");
                    leftOut.push_back(std::move(clone));
                    continue;
                }
                _counterparts[component.get()] = clone.get();
                clones.emplace_back(copies[i], std::move(clone));
            }
        }
        log.RepointAll();
    }
    // Attaches in list order, parents' components before their children's, and within one object
    // in the template's order.
    for (auto& [object, clone] : clones) object->Attach(std::move(clone));
    return *copies.front();
}
