#include "examples/watchvis/HapticsScene.h"

#include "examples/watchvis/SceneParts.h"

namespace Kavu::Examples {

namespace {

constexpr float kWidth = 0.6f;
constexpr float kHeight = 0.4f;
constexpr Color kPanel(0.2f, 0.2f, 0.25f);

}  // namespace

HapticsScene BuildHapticsScene(Engine& engine, WatchManager& watchManager) {
    HapticsScene scene;
    auto& camera = SceneParts::Object(engine, "Main Camera", nullptr, Vector3::zero()).AddComponent<Camera>();
    camera.isMain = true;
    scene.camera = camera;

    SceneObject& root = SceneParts::Object(engine, "HapticsScene", nullptr, {0.0f, 0.0f, 1.0f});
    Renderer& region = SceneParts::Model(engine, "Region", root, {}, {kWidth, kHeight, 0.01f}, kPanel);
    // The panel's lower-left corner, just in front of it so the cursor is not hidden.
    SceneObject& axisOrigin =
        SceneParts::Object(engine, "AxisOrigin", &root, {-kWidth / 2.0f, -kHeight / 2.0f, -0.006f});
    SceneObject& cursor = SceneParts::Object(engine, "Cursor", &axisOrigin, Vector3::zero());

    auto& haptics = root.AddComponent<HapticsVisualizer>();
    haptics.watchManager = watchManager;
    haptics.region = region.Object();
    haptics.axisOrigin = axisOrigin;
    haptics.cursor = cursor;
    haptics.cursorHead =
        SceneParts::Model(engine, "CursorHead", cursor, {}, {0.01f, 0.01f, 0.01f}, Color::grey());
    haptics.cursorPowerText = SceneParts::TextLabel(engine, "CursorPower", cursor, {0.02f, 0.01f, 0.0f});
    haptics.cursorLengthText = SceneParts::TextLabel(engine, "CursorLength", cursor, {0.02f, -0.01f, 0.0f});
    haptics.powerText = SceneParts::TextLabel(engine, "Power", root, {-0.1f, kHeight / 2.0f + 0.03f, 0.0f});
    haptics.lengthText = SceneParts::TextLabel(engine, "Length", root, {0.1f, kHeight / 2.0f + 0.03f, 0.0f});
    scene.haptics = haptics;
    return scene;
}

}  // namespace Kavu::Examples
