/*
 * Sets the pointer's turn about its local y axis from the reported position and prints that
 * position.
 */
#include "examples/watchvis/DialVisualizer.h"

#include <string>

#include "engine/core/Transform.h"
#include "examples/watchvis/Label.h"

namespace Kavu::Examples {

namespace {

constexpr float kDegreesPerStep = 15.0f;

}  // namespace

void DialVisualizer::UpdateDialPosition(int position) {
    // The angle is computed afresh, not added up, so repeated or skipped reports cause no drift:
    // position 25 gives 375 degrees, which points like 15.
    if (dialNorth)
        dialNorth->GetTransform().SetLocalEulerAngles(
            {0.0f, kDegreesPerStep * static_cast<float>(position), 0.0f});
    Label::Show(dialText, std::to_string(position));
}

}  // namespace Kavu::Examples
