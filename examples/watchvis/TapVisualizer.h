#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"

namespace Kavu::Examples {

// Shows the tap count and flashes an object black for 50 ms whenever the count changes.
class TapVisualizer : public Component {
public:
    // Editor-set.
    Ref<Text> tapCountText;
    Ref<Renderer> tapThingRenderer;

    void UpdateTapCount(int newTapCount);

    // The last count seen, and the engine time at which it changed.
    int TapCount() const { return _tapCount; }
    float TimeOfLastTap() const { return _timeOfLastTap; }

protected:
    void Update() override;

private:
    int _tapCount = 0;
    float _timeOfLastTap = 0.0f;
};

}  // namespace Kavu::Examples
