/*
 * Each frame, the main camera's forward ray is cast onto the plane taken in Start, and the hit is
 * converted to the axis origin's space and turned into a strength and a length. The cursor and its
 * labels follow the gaze at once, while the pulse waits for the beat. The time of the last pulse
 * drives both the beat and the end of the flash.
 */
#include "examples/watchvis/HapticsVisualizer.h"

#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "examples/watchvis/Label.h"

namespace Kavu::Examples {

namespace {

constexpr float kFlashSeconds = 0.1f;

}  // namespace

// Size and plane are read once, so a panel moved or resized later is not followed. Without a
// region both ranges stay 0 and the bounds test in Update rejects every point.
void HapticsVisualizer::Start() {
    if (!region) return;
    const Transform& panel = region->GetTransform();
    _yRange = panel.LocalScale().y;
    _xRange = panel.LocalScale().x;
    _regionPlane = Plane(panel.Forward(), panel.Position());
}

void HapticsVisualizer::Update() {
    const float now = Time::time();
    // Stands before the early returns, so a flash also ends when the gaze has left the panel.
    if (now - _timeOfLastPulse > kFlashSeconds) Tint(Color::grey());

    const Camera* camera = Camera::Main();
    if (!camera) return;
    const Ray gaze = camera->ForwardRay();

    const std::optional<float> distance = _regionPlane.Raycast(gaze);
    if (!distance || !axisOrigin) return;
    const Vector3 p = axisOrigin->GetTransform().InverseTransformPoint(gaze.GetPoint(*distance));
    // The strict bounds also guarantee that both ranges are above zero before they are used as
    // divisors; the negated form rejects NaN too.
    if (!(p.x > 0.0f && p.x < _xRange && p.y > 0.0f && p.y < _yRange)) return;

    if (cursor) cursor->GetTransform().SetLocalPosition(p);
    const float power = p.y / _yRange;
    // A zero minimum gives no scale; skipping the frame keeps the integer division from trapping.
    if (minDurationMilliseconds == 0) return;
    // Integer quotient on purpose: the scale's base is a whole number.
    const int base = maxDurationMilliseconds / minDurationMilliseconds;
    // With the defaults the base is 800: the middle of the panel gives 800^0.5, about 28 ms, and
    // the right edge approaches 800.
    _scaledDuration =
        static_cast<float>(minDurationMilliseconds) * std::pow(static_cast<float>(base), p.x / _xRange);
    const int duration = Mathf::RoundToInt(_scaledDuration);
    Label::ShowF4(cursorPowerText, power);
    Label::Show(cursorLengthText, std::to_string(duration));

    // At 30 bpm pulses are more than 2 s apart, counted from the last one. Looking away does not
    // restart the wait, so a gaze that returns later pulses at once.
    if (now - _timeOfLastPulse <= 60.0f / bpm) return;
    _timeOfLastPulse = now;
    if (watchManager) watchManager->Vibrate(duration, power);
    Tint(Color::white());
    Label::ShowF4(powerText, power);
    Label::Show(lengthText, std::to_string(duration));
}

void HapticsVisualizer::Tint(Color color) const {
    if (cursorHead) cursorHead->GetMaterial().SetColor(color);
    for (const Ref<Text>* label : {&powerText, &lengthText, &cursorPowerText, &cursorLengthText})
        Label::Tint(*label, color);
}

}  // namespace Kavu::Examples
