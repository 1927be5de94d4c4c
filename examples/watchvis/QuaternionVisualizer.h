#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Text.h"

namespace Kavu::Examples {

// Turns a model of the watch to the watch's orientation and shows the quaternion's components.
class QuaternionVisualizer : public Component {
public:
    // Editor-set.
    Ref<SceneObject> visualizerObject;
    Ref<Text> valueX, valueY, valueZ, valueW;

    void UpdateOrientation(float x, float y, float z, float w);
};

}  // namespace Kavu::Examples
