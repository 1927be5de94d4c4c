#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Text.h"

namespace Kavu::Examples {

// Shows the angular velocity as three markers turned about their own axes, and three labels.
class GyroscopeVisualizer : public Component {
public:
    // Editor-set.
    Ref<SceneObject> markerX, markerY, markerZ;
    Ref<Text> textX, textY, textZ;

    void UpdateGyroscope(float x, float y, float z);
};

}  // namespace Kavu::Examples
