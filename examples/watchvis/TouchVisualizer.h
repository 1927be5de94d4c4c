#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"

namespace Kavu::Examples {

// Puts a marker on a picture of the watch face where the finger is, bright while touching.
class TouchVisualizer : public Component {
public:
    // Editor-set.
    Ref<SceneObject> touchPoint;  // a child of watchBody's parent, centred on the face
    Ref<Renderer> touchPointRenderer;
    Ref<SceneObject> watchBody;  // its local scale x is the face's diameter
    Ref<Text> textW, textH;

    // w and h run 0..1 across the face, (0.5, 0.5) being its centre.
    void UpdateTouchIndicator(float w, float h, bool isTouching);

    // The face's diameter, read before the first frame.
    float WatchDiameter() const { return _watchDiameter; }

protected:
    void Start() override;

private:
    float _watchDiameter = 0.0f;
};

}  // namespace Kavu::Examples
