/*
 * Spreads one acceleration sample over the arrow, the bars and the labels. Positions and lengths
 * are divided by kScale, while the labels get the raw numbers. Each unset object is skipped on its
 * own, so the rest still update.
 */
#include "examples/watchvis/AccelerometerVisualizer.h"

#include "engine/core/Transform.h"
#include "examples/watchvis/Label.h"

namespace Kavu::Examples {

namespace {

// Engine units per m/s² of acceleration.
constexpr float kScale = 150.0f;

void PlaceBar(const Ref<SceneObject>& bar, float value) {
    if (bar) bar->GetTransform().SetLocalPosition({0.0f, 0.0f, value / kScale});
}

}  // namespace

void AccelerometerVisualizer::UpdateVisualizer(float x, float y, float z) {
    const Vector3 a(x, y, z);
    if (accelerometerTip) accelerometerTip->GetTransform().SetLocalPosition(a / kScale);
    if (accelerometerVector) {
        Transform& shaft = accelerometerVector->GetTransform();
        // The shaft is centred at half the vector and stretched to its full length: 9.81 gives a
        // length of 0.0654, centred 0.0327 from the foot.
        shaft.SetLocalPosition(a / (2.0f * kScale));
        shaft.SetLocalScale({0.002f, 0.002f, a.Magnitude() / kScale});
        // Aims at the tip's new place, so the tip has to be moved first.
        if (accelerometerTip) shaft.LookAt(accelerometerTip->GetTransform().Position());
    }
    PlaceBar(thingX, x);
    PlaceBar(thingY, y);
    PlaceBar(thingZ, z);
    Label::ShowF4(textX, x);
    Label::ShowF4(textY, y);
    Label::ShowF4(textZ, z);
}

}  // namespace Kavu::Examples
