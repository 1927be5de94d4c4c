#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Text.h"

namespace Kavu::Examples {

// Shows the acceleration as an arrow from the object's origin, three bars and three labels.
class AccelerometerVisualizer : public Component {
public:
    // Editor-set; the markers, shaft and tip are children of one object, whose origin is the arrow's foot.
    Ref<SceneObject> thingX, thingY, thingZ;
    Ref<SceneObject> accelerometerVector;  // shaft: a model of unit length along its forward axis
    Ref<SceneObject> accelerometerTip;
    Ref<Text> textX, textY, textZ;

    void UpdateVisualizer(float x, float y, float z);
};

}  // namespace Kavu::Examples
