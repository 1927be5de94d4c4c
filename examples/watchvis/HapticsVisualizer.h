#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Plane.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "sdk/components/WatchManager.h"

namespace Kavu::Examples {

// Pulses the watch once per beat while the main camera looks at a panel: the height of the gaze point
// on the panel picks the strength, its distance from the left edge the length, growing exponentially
// from minDurationMilliseconds to maxDurationMilliseconds. The labels flash white for 0.1 s per pulse.
class HapticsVisualizer : public Component {
public:
    // Editor-set.
    Ref<WatchManager> watchManager;
    Ref<SceneObject> region;      // the panel; its local scale x and y are the panel's width and height
    Ref<SceneObject> axisOrigin;  // its local space measures the panel, lower-left corner at the origin
    Ref<SceneObject> cursor;      // a child of axisOrigin
    Ref<Renderer> cursorHead;
    Ref<Text> cursorPowerText, cursorLengthText;
    Ref<Text> powerText, lengthText;  // the last pulse
    float bpm = 30.0f;
    int maxDurationMilliseconds = 800;
    int minDurationMilliseconds = 1;

    // Taken before the first frame.
    const Plane& RegionPlane() const { return _regionPlane; }
    float XRange() const { return _xRange; }
    float YRange() const { return _yRange; }
    // The length under the gaze, in milliseconds, as last computed.
    float ScaledDuration() const { return _scaledDuration; }
    // Engine time of the last pulse; 0 before the first.
    float TimeOfLastPulse() const { return _timeOfLastPulse; }

protected:
    void Start() override;
    void Update() override;

private:
    void Tint(Color color) const;

    Plane _regionPlane;
    float _xRange = 0.0f;
    float _yRange = 0.0f;
    float _scaledDuration = 0.0f;
    float _timeOfLastPulse = 0.0f;
};

}  // namespace Kavu::Examples
