/*
 * Creates the named, placed objects of the example scenes. Model and TextLabel both go through
 * Object, then add their one component and return it, so callers can go on setting it up or reach
 * its object. The results are references, which hand no ownership to the caller.
 */
#include "examples/watchvis/SceneParts.h"

#include <utility>

#include "engine/core/Transform.h"

namespace Kavu::Examples {

SceneObject& SceneParts::Object(Engine& engine, std::string name, SceneObject* parent, Vector3 localPosition,
                                Vector3 localScale) {
    SceneObject& object = engine.CreateObject(std::move(name));
    Transform& transform = object.GetTransform();
    // Parented before it is placed, so the position and scale set below are the final ones in the
    // parent's space.
    if (parent) transform.SetParent(&parent->GetTransform(), false);
    transform.SetLocalPosition(localPosition);
    transform.SetLocalScale(localScale);
    return object;
}

Renderer& SceneParts::Model(Engine& engine, std::string name, SceneObject& parent, Vector3 localPosition,
                            Vector3 localScale, Color color) {
    // No shape is chosen here, so models differ only in scale, place and colour.
    Renderer& renderer =
        Object(engine, std::move(name), &parent, localPosition, localScale).AddComponent<Renderer>();
    renderer.GetMaterial().SetColor(color);
    return renderer;
}

Text& SceneParts::TextLabel(Engine& engine, std::string name, SceneObject& parent, Vector3 localPosition,
                            std::string content) {
    Text& text = Object(engine, std::move(name), &parent, localPosition).AddComponent<Text>();
    text.SetContent(std::move(content));
    return text;
}

}  // namespace Kavu::Examples
