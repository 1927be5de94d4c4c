#include "examples/watchvis/SensorScene.h"

#include "examples/watchvis/SceneParts.h"

namespace Kavu::Examples {

namespace {

constexpr Color kRed(0.9f, 0.2f, 0.2f);
constexpr Color kGreen(0.2f, 0.8f, 0.3f);
constexpr Color kBlue(0.2f, 0.4f, 0.9f);
constexpr Color kDark(0.15f, 0.15f, 0.15f);

// Where a display's three labels go: a column under it.
constexpr Vector3 Row(int index) {
    return {0.0f, -0.12f - 0.03f * static_cast<float>(index), 0.0f};
}

AccelerometerVisualizer& BuildAccelerometer(Engine& engine, SceneObject& root) {
    SceneObject& display = SceneParts::Object(engine, "Accelerometer", &root, {-0.45f, 0.0f, 0.0f});
    auto& visualizer = display.AddComponent<AccelerometerVisualizer>();
    visualizer.accelerometerVector =
        SceneParts::Model(engine, "AccelerometerVector", display, {}, {0.002f, 0.002f, 0.0f}, kDark).Object();
    visualizer.accelerometerTip =
        SceneParts::Model(engine, "AccelerometerTip", display, {}, {0.008f, 0.008f, 0.008f}, kDark).Object();
    const Vector3 bar(0.005f, 0.005f, 0.005f);
    visualizer.thingX = SceneParts::Model(engine, "ThingX", display, {}, bar, kRed).Object();
    visualizer.thingY = SceneParts::Model(engine, "ThingY", display, {}, bar, kGreen).Object();
    visualizer.thingZ = SceneParts::Model(engine, "ThingZ", display, {}, bar, kBlue).Object();
    visualizer.textX = SceneParts::TextLabel(engine, "AccelerometerX", display, Row(0));
    visualizer.textY = SceneParts::TextLabel(engine, "AccelerometerY", display, Row(1));
    visualizer.textZ = SceneParts::TextLabel(engine, "AccelerometerZ", display, Row(2));
    return visualizer;
}

GyroscopeVisualizer& BuildGyroscope(Engine& engine, SceneObject& root) {
    SceneObject& display = SceneParts::Object(engine, "Gyroscope", &root, {-0.27f, 0.0f, 0.0f});
    auto& visualizer = display.AddComponent<GyroscopeVisualizer>();
    const Vector3 marker(0.01f, 0.03f, 0.01f);
    visualizer.markerX = SceneParts::Model(engine, "MarkerX", display, {-0.04f, 0, 0}, marker, kRed).Object();
    visualizer.markerY = SceneParts::Model(engine, "MarkerY", display, {0, 0, 0}, marker, kGreen).Object();
    visualizer.markerZ = SceneParts::Model(engine, "MarkerZ", display, {0.04f, 0, 0}, marker, kBlue).Object();
    visualizer.textX = SceneParts::TextLabel(engine, "GyroscopeX", display, Row(0));
    visualizer.textY = SceneParts::TextLabel(engine, "GyroscopeY", display, Row(1));
    visualizer.textZ = SceneParts::TextLabel(engine, "GyroscopeZ", display, Row(2));
    return visualizer;
}

QuaternionVisualizer& BuildOrientation(Engine& engine, SceneObject& root) {
    SceneObject& display = SceneParts::Object(engine, "Orientation", &root, {-0.09f, 0.0f, 0.0f});
    auto& visualizer = display.AddComponent<QuaternionVisualizer>();
    visualizer.visualizerObject =
        SceneParts::Model(engine, "WatchModel", display, {}, {0.04f, 0.01f, 0.05f}, kDark).Object();
    visualizer.valueX = SceneParts::TextLabel(engine, "OrientationX", display, Row(0));
    visualizer.valueY = SceneParts::TextLabel(engine, "OrientationY", display, Row(1));
    visualizer.valueZ = SceneParts::TextLabel(engine, "OrientationZ", display, Row(2));
    visualizer.valueW = SceneParts::TextLabel(engine, "OrientationW", display, Row(3));
    return visualizer;
}

TouchVisualizer& BuildTouch(Engine& engine, SceneObject& root) {
    SceneObject& display = SceneParts::Object(engine, "Touch", &root, {0.09f, 0.0f, 0.0f});
    auto& visualizer = display.AddComponent<TouchVisualizer>();
    // The marker is the face's sibling, just in front of it, so the face's scale does not scale its moves.
    visualizer.watchBody =
        SceneParts::Model(engine, "WatchBody", display, {}, {0.1f, 0.1f, 0.002f}, kDark).Object();
    visualizer.touchPointRenderer =
        SceneParts::Model(engine, "TouchPoint", display, {}, {0.01f, 0.01f, 0.002f}, Color::white());
    visualizer.touchPoint = visualizer.touchPointRenderer->Object();
    visualizer.textW = SceneParts::TextLabel(engine, "TouchW", display, Row(0));
    visualizer.textH = SceneParts::TextLabel(engine, "TouchH", display, Row(1));
    return visualizer;
}

DialVisualizer& BuildDial(Engine& engine, SceneObject& root) {
    SceneObject& display = SceneParts::Object(engine, "Dial", &root, {0.27f, 0.0f, 0.0f});
    auto& visualizer = display.AddComponent<DialVisualizer>();
    SceneParts::Model(engine, "DialFace", display, {}, {0.1f, 0.002f, 0.1f}, kDark);
    visualizer.dialNorth =
        SceneParts::Model(engine, "DialNorth", display, {}, {0.005f, 0.004f, 0.05f}, kRed).Object();
    visualizer.dialText = SceneParts::TextLabel(engine, "DialText", display, Row(0), "0");
    return visualizer;
}

TapVisualizer& BuildTaps(Engine& engine, SceneObject& root) {
    SceneObject& display = SceneParts::Object(engine, "Taps", &root, {0.45f, 0.0f, 0.0f});
    auto& visualizer = display.AddComponent<TapVisualizer>();
    visualizer.tapThingRenderer =
        SceneParts::Model(engine, "TapThing", display, {}, {0.05f, 0.05f, 0.05f}, Color::white());
    visualizer.tapCountText = SceneParts::TextLabel(engine, "TapCount", display, Row(0), "0");
    return visualizer;
}

}  // namespace

SensorScene BuildSensorScene(Engine& engine, WatchManager& watchManager) {
    // In front of the haptics panel, which stands a metre ahead too.
    SceneObject& root = SceneParts::Object(engine, "SensorScene", nullptr, {0.0f, 0.0f, 0.9f});
    SensorScene scene;
    scene.connectionText =
        SceneParts::TextLabel(engine, "ConnectionText", root, {0.0f, 0.15f, 0.0f}, "False");
    scene.accelerometer = BuildAccelerometer(engine, root);
    scene.gyroscope = BuildGyroscope(engine, root);
    scene.orientation = BuildOrientation(engine, root);
    scene.touch = BuildTouch(engine, root);
    scene.dial = BuildDial(engine, root);
    scene.taps = BuildTaps(engine, root);

    auto& manager = root.AddComponent<VisualizationManager>();
    manager.watchManager = watchManager;
    manager.connectionText = scene.connectionText;
    manager.accelerometerVisualizer = scene.accelerometer;
    manager.gyroscopeVisualizer = scene.gyroscope;
    manager.touchVisualizer = scene.touch;
    manager.dialVisualizer = scene.dial;
    manager.tapVisualizer = scene.taps;
    manager.quaternionVisualizer = scene.orientation;
    scene.visualizationManager = manager;
    return scene;
}

}  // namespace Kavu::Examples
