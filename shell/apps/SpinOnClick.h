#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class Clickable;

// A spin that overshoots and settles back, on every accepted click of the widget and when enabled.
class SpinOnClick : public Component {
public:
    Ref<Clickable> clickable;                      // editor-set
    Vector3 spinSpeed;                             // editor-set: Euler angles, degrees
    float spinDurationSeconds = 1.0f;              // editor-set
    Quaternion startRot = Quaternion::identity();  // remembered world rotation

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Spin();
};
