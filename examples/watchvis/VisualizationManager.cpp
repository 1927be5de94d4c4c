/*
 * Values are pulled from one watch manager and pushed straight on, with nothing kept between
 * frames. Each visualizer is optional on its own: one left unset is skipped and the rest still
 * update.
 */
#include "examples/watchvis/VisualizationManager.h"

#include "examples/watchvis/Label.h"

namespace Kavu::Examples {

namespace {

// Touch units across the watch face, in each direction.
constexpr float kTouchSpan = 450.0f;

}  // namespace

void VisualizationManager::Update() {
    // Without a manager nothing is pushed, not even the connection text.
    if (!watchManager) return;
    const WatchManager& watch = *watchManager;
    if (accelerometerVisualizer) {
        const Vector3 a = watch.Acceleration();
        accelerometerVisualizer->UpdateVisualizer(a.x, a.y, a.z);
    }
    if (gyroscopeVisualizer) {
        const Vector3 g = watch.AngularVelocity();
        gyroscopeVisualizer->UpdateGyroscope(g.x, g.y, g.z);
    }
    if (touchVisualizer) {
        // The indicator expects fractions of the face, so a touch at 225 of the 450 units becomes
        // 0.5, the centre.
        const Vector2 touch = watch.TouchCoordinates();
        touchVisualizer->UpdateTouchIndicator(touch.x / kTouchSpan, touch.y / kTouchSpan, watch.IsTouching());
    }
    if (dialVisualizer) dialVisualizer->UpdateDialPosition(watch.RotaryPosition());
    if (tapVisualizer) tapVisualizer->UpdateTapCount(watch.TapCount());
    if (quaternionVisualizer) {
        const Quaternion q = watch.Orientation();
        quaternionVisualizer->UpdateOrientation(q.x, q.y, q.z, q.w);
    }
    Label::Show(connectionText, watch.IsConnected() ? "True" : "False");
}

}  // namespace Kavu::Examples
