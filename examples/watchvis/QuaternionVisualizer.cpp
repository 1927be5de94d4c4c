/*
 * Prints the four components as given, without normalising them, and passes them in the same order
 * to the model's rotation. The labels update even when no model is set.
 */
#include "examples/watchvis/QuaternionVisualizer.h"

#include "engine/core/Transform.h"
#include "examples/watchvis/Label.h"

namespace Kavu::Examples {

void QuaternionVisualizer::UpdateOrientation(float x, float y, float z, float w) {
    Label::ShowF4(valueX, x);
    Label::ShowF4(valueY, y);
    Label::ShowF4(valueZ, z);
    Label::ShowF4(valueW, w);
    if (visualizerObject) visualizerObject->GetTransform().SetRotation(Quaternion(x, y, z, w));
}

}  // namespace Kavu::Examples
