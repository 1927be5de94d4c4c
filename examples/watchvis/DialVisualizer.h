#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Text.h"

namespace Kavu::Examples {

// Turns a dial's pointer one step per rotary click, 24 steps per full turn, and shows the position.
class DialVisualizer : public Component {
public:
    // Editor-set.
    Ref<Text> dialText;
    Ref<SceneObject> dialNorth;

    void UpdateDialPosition(int position);
};

}  // namespace Kavu::Examples
