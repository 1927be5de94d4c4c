/*
 * Builds the camera, then the panel, cursor and labels under one root, and stores references to
 * them in a HapticsVisualizer on that root. The visualizer finds the gaze point with the camera
 * and writes to the cursor and labels, so the way the objects are nested here decides what its
 * numbers mean.
 */
#include "examples/watchvis/HapticsScene.h"

#include "examples/watchvis/SceneParts.h"

namespace Kavu::Examples {

namespace {

constexpr float kWidth = 0.6f;
constexpr float kHeight = 0.4f;
constexpr Color kPanel(0.2f, 0.2f, 0.25f);
constexpr Color kTitle(0.95f, 0.85f, 0.55f);
constexpr Color kSoft(0.7f, 0.74f, 0.8f);

}  // namespace

HapticsScene BuildHapticsScene(Engine& engine, WatchManager& watchManager) {
    HapticsScene scene;
    // The camera has no parent, so turning it leaves the panel where it is.
    auto& camera = SceneParts::Object(engine, "Main Camera", nullptr, Vector3::zero()).AddComponent<Camera>();
    camera.isMain = true;
    scene.camera = camera;

    SceneObject& root = SceneParts::Object(engine, "HapticsScene", nullptr, {0.0f, 0.0f, 1.0f});
    // The panel's size is its local scale, which HapticsVisualizer::Start reads as the range of
    // the gaze point. The axis origin below is the panel's sibling, not its child: under the panel
    // it would inherit that scale, and points measured in it would no longer be in the same units
    // as the range.
    Renderer& region = SceneParts::Model(engine, "Region", root, {}, {kWidth, kHeight, 0.01f}, kPanel);
    // The panel's lower-left corner, just in front of it so the cursor is not hidden.
    SceneObject& axisOrigin =
        SceneParts::Object(engine, "AxisOrigin", &root, {-kWidth / 2.0f, -kHeight / 2.0f, -0.006f});
    // A child of the axis origin, because the visualizer writes the gaze point, measured in that
    // space, straight into the cursor's local position.
    SceneObject& cursor = SceneParts::Object(engine, "Cursor", &axisOrigin, Vector3::zero());

    auto& haptics = root.AddComponent<HapticsVisualizer>();
    haptics.watchManager = watchManager;
    haptics.region = region.Object();
    haptics.axisOrigin = axisOrigin;
    haptics.cursor = cursor;
    haptics.cursorHead =
        SceneParts::Model(engine, "CursorHead", cursor, {}, {0.01f, 0.01f, 0.01f}, Color::grey());
    // These two hang on the cursor and travel with it, showing what the gaze picks at the moment.
    haptics.cursorPowerText = SceneParts::TextLabel(engine, "CursorPower", cursor, {0.02f, 0.01f, 0.0f});
    haptics.cursorLengthText = SceneParts::TextLabel(engine, "CursorLength", cursor, {0.02f, -0.01f, 0.0f});
    // What the panel is for, and the last pulse the watch was sent, above it; how it reads, below.
    const float top = kHeight / 2.0f;
    SceneParts::TextLabel(engine, "Haptics Title", root, {0.0f, top + 0.09f, 0.0f},
                          "Haptics: look at the panel and the watch pulses")
        .SetColor(kTitle);
    SceneParts::TextLabel(engine, "Last Pulse", root, {-0.2f, top + 0.035f, 0.0f}, "last pulse:")
        .SetColor(kSoft);
    // Written only when a pulse goes out, unlike the cursor's labels, which follow the gaze.
    haptics.powerText = SceneParts::TextLabel(engine, "Power", root, {-0.08f, top + 0.035f, 0.0f});
    SceneParts::TextLabel(engine, "Power Unit", root, {0.02f, top + 0.035f, 0.0f}, "strength")
        .SetColor(kSoft);
    haptics.lengthText = SceneParts::TextLabel(engine, "Length", root, {0.12f, top + 0.035f, 0.0f});
    SceneParts::TextLabel(engine, "Length Unit", root, {0.18f, top + 0.035f, 0.0f}, "ms").SetColor(kSoft);
    SceneParts::TextLabel(engine, "Haptics Caption", root, {0.0f, -top - 0.035f, 0.0f},
                          "strength grows upward, length to the right")
        .SetColor(kSoft);
    scene.haptics = haptics;
    return scene;
}

}  // namespace Kavu::Examples
