#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"
#include "engine/render/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"

namespace Kavu::Examples {

// The small pieces the example scenes are built from.
class SceneParts {
public:
    // An object placed in its parent's space (the scene's when parent is null).
    static SceneObject& Object(Engine& engine, std::string name, SceneObject* parent, Vector3 localPosition,
                               Vector3 localScale = Vector3::one());
    // An object drawn in one colour.
    static Renderer& Model(Engine& engine, std::string name, SceneObject& parent, Vector3 localPosition,
                           Vector3 localScale, Color color);
    static Text& TextLabel(Engine& engine, std::string name, SceneObject& parent, Vector3 localPosition,
                           std::string content = {});
};

}  // namespace Kavu::Examples
