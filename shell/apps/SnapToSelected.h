#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class LineRenderer;
class RaySelector;

// The ray's cursor and line: the cursor sits on the ray's hit point and the line ends there; with nothing
// hit the line shows the ray's full drawn length straight ahead.
class SnapToSelected : public Component {
public:
    Ref<RaySelector> raySelector;    // editor-set, or the scene's first selector
    Ref<LineRenderer> lineRenderer;  // editor-set: points in the parent's space, point 1 the far end
    Ref<SceneObject> worldToLocal;   // a marker made on creation, beside this object
    float scaleZ = 0.0f;             // the line's drawn length, taken on creation

protected:
    void Awake() override;
    void Update() override;
};
