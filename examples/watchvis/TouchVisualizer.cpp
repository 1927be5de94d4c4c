/*
 * Places a marker on the face from a touch given as shares of its width and height, and dims
 * marker and labels when the touch ends. Start reads the diameter that the shares are scaled by.
 */
#include "examples/watchvis/TouchVisualizer.h"

#include "engine/core/Transform.h"
#include "examples/watchvis/Label.h"

namespace Kavu::Examples {

void TouchVisualizer::Start() {
    // Only the x scale is read, so the face is taken to be as high as it is wide.
    if (watchBody) _watchDiameter = watchBody->GetTransform().LocalScale().x;
    if (touchPoint) touchPoint->GetTransform().SetLocalPosition(Vector3::zero());
}

void TouchVisualizer::UpdateTouchIndicator(float w, float h, bool isTouching) {
    const float d = _watchDiameter;
    // A share of 0.5 is the centre: with a diameter of 0.08, w = 0.75 gives 0.06 - 0.04 = 0.02.
    // Nothing is clamped, so shares outside 0 to 1 land off the face.
    if (touchPoint) touchPoint->GetTransform().SetLocalPosition({d * w - d / 2.0f, d * h - d / 2.0f, 0.0f});
    Label::ShowF4(textW, w);
    Label::ShowF4(textH, h);
    // The marker stays where the finger lifted, only dimmed.
    const float b = isTouching ? 1.0f : 0.5f;
    const Color brightness(b, b, b, 1.0f);
    Label::Tint(textW, brightness);
    Label::Tint(textH, brightness);
    if (touchPointRenderer) touchPointRenderer->GetMaterial().SetColor(brightness);
}

}  // namespace Kavu::Examples
