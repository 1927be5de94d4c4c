/*
 * Compares each reported count with the last one: a change paints the object black and notes the
 * time, and Update paints it white once the flash is over.
 */
#include "examples/watchvis/TapVisualizer.h"

#include <string>

#include "engine/core/Time.h"
#include "examples/watchvis/Label.h"

namespace Kavu::Examples {

namespace {

constexpr float kFlashSeconds = 0.05f;

}  // namespace

void TapVisualizer::UpdateTapCount(int newTapCount) {
    Label::Show(tapCountText, std::to_string(newTapCount));
    // A repeated count does not restart the flash, while any different one does, even a lower one.
    if (newTapCount == _tapCount) return;
    if (tapThingRenderer) tapThingRenderer->GetMaterial().SetColor(Color::black());
    _timeOfLastTap = Time::time();
    _tapCount = newTapCount;
}

void TapVisualizer::Update() {
    if (Time::time() - _timeOfLastTap > kFlashSeconds && tapThingRenderer)
        tapThingRenderer->GetMaterial().SetColor(Color::white());
}

}  // namespace Kavu::Examples
