/*
 * Shows speed as a fixed tilt, not as a running rotation: each marker's angle follows the latest
 * sample alone and returns to zero when the speed does.
 */
#include "examples/watchvis/GyroscopeVisualizer.h"

#include "engine/core/Transform.h"
#include "examples/watchvis/Label.h"

namespace Kavu::Examples {

namespace {

// Degrees of marker turn per rad/s.
constexpr float kDegreesPerUnit = 20.0f;

void Turn(const Ref<SceneObject>& marker, Vector3 degrees) {
    if (marker) marker->GetTransform().SetLocalEulerAngles(degrees);
}

}  // namespace

void GyroscopeVisualizer::UpdateGyroscope(float x, float y, float z) {
    // 1.5 rad/s tilts a marker by 30 degrees; 18 rad/s makes a full 360 and looks like rest.
    Turn(markerX, {kDegreesPerUnit * x, 0.0f, 0.0f});
    Turn(markerY, {0.0f, kDegreesPerUnit * y, 0.0f});
    Turn(markerZ, {0.0f, 0.0f, kDegreesPerUnit * z});
    Label::ShowF4(textX, x);
    Label::ShowF4(textY, y);
    Label::ShowF4(textZ, z);
}

}  // namespace Kavu::Examples
