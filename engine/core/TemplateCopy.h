#pragma once

#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class Component;
class EngineObject;
class SceneObject;
class Transform;

// Copies a template object with its children and their components, the way engines instantiate:
// - the copy's root is named after the template with "(Clone)"; the children keep their names, order,
//   active flags, layers and local poses;
// - each component is copied by its own copy constructor (components derive from Cloneable); one that
//   cannot be copied, or whose class derives from a cloneable base without being Cloneable itself, is
//   left out with a warning;
// - every Ref in the copy that pointed into the template points at its counterpart in the copy (empty
//   for a component left out); Refs to objects outside the template stay; events start with no handlers;
// - only then are the components attached, so their Awake and OnEnable see the finished copy.
// Keep templates under an inactive holder object so that they never run themselves.
class TemplateCopy {
public:
    struct Pose {
        Vector3 position;
        Quaternion rotation;
    };

    explicit TemplateCopy(const SceneObject& original) : _original(original) {}

    // The copy under parent, at the template's local pose or at a world pose.
    SceneObject& Make(Transform* parent, std::optional<Pose> worldPose = std::nullopt);

private:
    const SceneObject& _original;
    std::unordered_map<const EngineObject*, EngineObject*> _counterparts;
};
