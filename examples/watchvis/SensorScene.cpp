/*
 * Builds six displays in two columns of three rows and connects them to a VisualizationManager on
 * their common root. Each Build function makes a titled display, adds the visualizer to it,
 * creates the models and labels beneath it and stores references to them in the visualizer.
 * BuildSensorScene calls these first, because the manager and the returned struct both take
 * references to the finished visualizers. Places are local to the display, so moving a display or
 * the root carries its parts along.
 */
#include "examples/watchvis/SensorScene.h"

#include <string>

#include "engine/core/Transform.h"
#include "examples/watchvis/SceneParts.h"

namespace Kavu::Examples {

namespace {

constexpr Color kRed(0.9f, 0.2f, 0.2f);
constexpr Color kGreen(0.2f, 0.8f, 0.3f);
constexpr Color kBlue(0.2f, 0.4f, 0.9f);
constexpr Color kDark(0.15f, 0.15f, 0.15f);
constexpr Color kTitle(0.95f, 0.85f, 0.55f);
constexpr Color kSoft(0.7f, 0.74f, 0.8f);
// Each axis's values in the colour of its marker.
constexpr Color kAxisColors[] = {kRed, kGreen, kBlue, Color::white()};
// Runs parallel to kAxisColors: one axis index, 0 to 3, picks from both.
constexpr const char* kAxisNames[] = {"x", "y", "z", "w"};

// The displays stand in two columns either side of the haptics panel, which takes the middle of the view:
// motion on the left, the watch's face, crown and taps on the right.
constexpr float kLeftColumn = -0.56f;
// Seen from the origin, with the root 0.9 ahead, the columns lie about 32 degrees off centre; the
// edges of the haptics panel, 0.3 to each side at 1.0, lie at about 17.
constexpr float kRightColumn = 0.56f;
// Top row first, 0.19 apart. A title sits 0.065 above its row and a caption 0.07 below, which
// leaves 0.055 between one display's caption and the next one's title.
constexpr float kRows[] = {0.17f, -0.02f, -0.21f};

// A display's place, with its title (what it shows, and the unit) above it.
SceneObject& Display(Engine& engine, SceneObject& root, const char* name, float column, int row,
                     const char* title) {
    // The row is used as an index unchecked, so it must be 0 to 2.
    SceneObject& display = SceneParts::Object(engine, name, &root, {column, kRows[row], 0.0f});
    SceneParts::TextLabel(engine, std::string(name) + " Title", display, {0.0f, 0.065f, 0.0f}, title)
        .SetColor(kTitle);
    return display;
}

// A value's label, right of the display's model: its axis name, then the value in the axis's colour; a
// display's one value (no axis) larger, in white.
constexpr int kNoAxis = -1;
// The row sets the height, and the axis picks the letter and colour. Callers pass them separately,
// as only the axis can be kNoAxis.
Ref<Text> Value(Engine& engine, SceneObject& display, const std::string& name, int row, int axis) {
    // Returning here also keeps -1 from being used as an index into the axis tables below.
    if (axis == kNoAxis) {
        Text& value = SceneParts::TextLabel(engine, name, display, {0.08f, 0.0f, 0.0f});
        value.GetTransform().SetLocalScale(Vector3::one() * 1.6f);
        return value;
    }
    // Rows 0 to 3 fall at 0.025, -0.003, -0.031 and -0.059. The fourth comes within 0.011 of a
    // caption's height, so a display with four values, such as the orientation, has no room for a
    // caption.
    const float y = 0.025f - 0.028f * static_cast<float>(row);
    SceneParts::TextLabel(engine, name + " Axis", display, {0.04f, y, 0.0f}, kAxisNames[axis])
        .SetColor(kSoft);
    Text& value = SceneParts::TextLabel(engine, name, display, {0.11f, y, 0.0f});
    value.SetColor(kAxisColors[axis]);
    return value;
}

// A line of text explaining a display, below it.
void Caption(Engine& engine, SceneObject& display, const char* text) {
    // Named after the display, so captions can be told apart by name.
    SceneParts::TextLabel(engine, display.Name() + " Caption", display, {0.0f, -0.07f, 0.0f}, text)
        .SetColor(kSoft);
}

AccelerometerVisualizer& BuildAccelerometer(Engine& engine, SceneObject& root) {
    SceneObject& display = Display(engine, root, "Accelerometer", kLeftColumn, 0, "Acceleration (m/s^2)");
    auto& visualizer = display.AddComponent<AccelerometerVisualizer>();
    // An unscaled parent for the arrow and the bars: its origin is the arrow's foot, and the
    // offsets and lengths the visualizer writes are not stretched. It stands 0.14 left of the axis
    // letters, which the tip reaches at 21 m/s² along x, as 21 / 150 = 0.14.
    SceneObject& model = SceneParts::Object(engine, "Accelerometer Model", &display, {-0.1f, 0.0f, 0.0f});
    // Has no length until the first sample. The thickness of 0.002 is written again by
    // UpdateVisualizer with each sample, so a new thickness must be set in both places.
    visualizer.accelerometerVector =
        SceneParts::Model(engine, "AccelerometerVector", model, {}, {0.002f, 0.002f, 0.0f}, kSoft).Object();
    visualizer.accelerometerTip =
        SceneParts::Model(engine, "AccelerometerTip", model, {}, {0.008f, 0.008f, 0.008f}, Color::white())
            .Object();
    const Vector3 bar(0.005f, 0.005f, 0.005f);
    visualizer.thingX = SceneParts::Model(engine, "ThingX", model, {}, bar, kRed).Object();
    visualizer.thingY = SceneParts::Model(engine, "ThingY", model, {}, bar, kGreen).Object();
    visualizer.thingZ = SceneParts::Model(engine, "ThingZ", model, {}, bar, kBlue).Object();
    visualizer.textX = Value(engine, display, "AccelerometerX", 0, 0);
    visualizer.textY = Value(engine, display, "AccelerometerY", 1, 1);
    visualizer.textZ = Value(engine, display, "AccelerometerZ", 2, 2);
    return visualizer;
}

GyroscopeVisualizer& BuildGyroscope(Engine& engine, SceneObject& root) {
    SceneObject& display = Display(engine, root, "Gyroscope", kLeftColumn, 1, "Rotation speed (rad/s)");
    auto& visualizer = display.AddComponent<GyroscopeVisualizer>();
    const Vector3 marker(0.01f, 0.03f, 0.01f);
    // The markers stand 0.04 apart and are 0.03 long, so neighbours stay clear of each other as
    // they turn. They can sit directly on the display because the visualizer changes their angles
    // but not their places.
    visualizer.markerX = SceneParts::Model(engine, "MarkerX", display, {-0.14f, 0, 0}, marker, kRed).Object();
    visualizer.markerY =
        SceneParts::Model(engine, "MarkerY", display, {-0.1f, 0, 0}, marker, kGreen).Object();
    visualizer.markerZ =
        SceneParts::Model(engine, "MarkerZ", display, {-0.06f, 0, 0}, marker, kBlue).Object();
    visualizer.textX = Value(engine, display, "GyroscopeX", 0, 0);
    visualizer.textY = Value(engine, display, "GyroscopeY", 1, 1);
    visualizer.textZ = Value(engine, display, "GyroscopeZ", 2, 2);
    return visualizer;
}

QuaternionVisualizer& BuildOrientation(Engine& engine, SceneObject& root) {
    SceneObject& display = Display(engine, root, "Orientation", kLeftColumn, 2, "Orientation (quaternion)");
    auto& visualizer = display.AddComponent<QuaternionVisualizer>();
    // Three different side lengths make it possible to tell the model's sides apart as it turns.
    visualizer.visualizerObject =
        SceneParts::Model(engine, "WatchModel", display, {-0.1f, 0.0f, 0.0f}, {0.04f, 0.01f, 0.05f}, kSoft)
            .Object();
    visualizer.valueX = Value(engine, display, "OrientationX", 0, 0);
    visualizer.valueY = Value(engine, display, "OrientationY", 1, 1);
    visualizer.valueZ = Value(engine, display, "OrientationZ", 2, 2);
    visualizer.valueW = Value(engine, display, "OrientationW", 3, 3);
    return visualizer;
}

TouchVisualizer& BuildTouch(Engine& engine, SceneObject& root) {
    SceneObject& display = Display(engine, root, "Touch", kRightColumn, 0, "Touch (share of the face)");
    auto& visualizer = display.AddComponent<TouchVisualizer>();
    // The marker is the face's sibling, just in front of it, so the face's scale does not scale its moves.
    SceneObject& face = SceneParts::Object(engine, "Touch Face", &display, {-0.1f, 0.0f, 0.0f});
    // The x scale of this body is what TouchVisualizer::Start takes as the face's diameter, here
    // 0.08, so resizing it also changes how far the marker moves.
    visualizer.watchBody =
        SceneParts::Model(engine, "WatchBody", face, {}, {0.08f, 0.08f, 0.002f}, kDark).Object();
    visualizer.touchPointRenderer = SceneParts::Model(engine, "TouchPoint", face, {0.0f, 0.0f, -0.002f},
                                                      {0.01f, 0.01f, 0.002f}, Color::white());
    // Both fields refer to one object: the visualizer moves it through touchPoint and dims it
    // through touchPointRenderer.
    visualizer.touchPoint = visualizer.touchPointRenderer->Object();
    // The axis colours last until the first UpdateTouchIndicator, which tints both labels by
    // whether the face is touched.
    visualizer.textW = Value(engine, display, "TouchW", 0, 0);
    visualizer.textH = Value(engine, display, "TouchH", 1, 1);
    Caption(engine, display, "bright while touched");
    return visualizer;
}

DialVisualizer& BuildDial(Engine& engine, SceneObject& root) {
    SceneObject& display = Display(engine, root, "Dial", kRightColumn, 1, "Crown (steps turned)");
    auto& visualizer = display.AddComponent<DialVisualizer>();
    // Carries the tilt for face and pointer together. The visualizer overwrites all of the
    // pointer's own local angles, so a tilt set on the pointer itself would be lost at the first
    // update.
    SceneObject& dial = SceneParts::Object(engine, "Dial Model", &display, {-0.1f, 0.0f, 0.0f});
    // Tipped towards the eye, so that the pointer's turn about the dial's axis shows.
    dial.GetTransform().SetLocalEulerAngles({-60.0f, 0.0f, 0.0f});
    SceneParts::Model(engine, "DialFace", dial, {}, {0.07f, 0.002f, 0.07f}, kDark);
    // Raised by 0.003 so that it rests on the face: its underside is at 0.003 - 0.002 = 0.001, the
    // height of the face's upper side.
    visualizer.dialNorth =
        SceneParts::Model(engine, "DialNorth", dial, {0.0f, 0.003f, 0.0f}, {0.005f, 0.004f, 0.035f}, kRed)
            .Object();
    visualizer.dialText = Value(engine, display, "DialText", 0, kNoAxis);
    // Fits the pointer's untouched angle, which is that of position 0, until a position is
    // reported.
    visualizer.dialText->SetContent("0");
    Caption(engine, display, "15 degrees a step");
    return visualizer;
}

TapVisualizer& BuildTaps(Engine& engine, SceneObject& root) {
    SceneObject& display = Display(engine, root, "Taps", kRightColumn, 2, "Taps (count)");
    auto& visualizer = display.AddComponent<TapVisualizer>();
    // White is also the colour TapVisualizer::Update restores after a flash, so another colour
    // here would not last.
    visualizer.tapThingRenderer = SceneParts::Model(engine, "TapThing", display, {-0.1f, 0.0f, 0.0f},
                                                    {0.04f, 0.04f, 0.04f}, Color::white());
    visualizer.tapCountText = Value(engine, display, "TapCount", 0, kNoAxis);
    // Matches the count the visualizer starts from, so a first report of 0 changes nothing and
    // causes no flash.
    visualizer.tapCountText->SetContent("0");
    Caption(engine, display, "the cube flashes black on a tap");
    return visualizer;
}

}  // namespace

SensorScene BuildSensorScene(Engine& engine, WatchManager& watchManager) {
    // In front of the haptics panel, which stands a metre ahead too.
    SceneObject& root = SceneParts::Object(engine, "SensorScene", nullptr, {0.0f, 0.0f, 0.9f});
    SensorScene scene;
    SceneParts::TextLabel(engine, "Connection Label", root, {-0.04f, 0.38f, 0.0f}, "Watch connected:")
        .SetColor(kTitle);
    // Reads as not connected from the start; the manager below is given this same label.
    scene.connectionText =
        SceneParts::TextLabel(engine, "ConnectionText", root, {0.07f, 0.38f, 0.0f}, "False");
    scene.accelerometer = BuildAccelerometer(engine, root);
    scene.gyroscope = BuildGyroscope(engine, root);
    scene.orientation = BuildOrientation(engine, root);
    scene.touch = BuildTouch(engine, root);
    scene.dial = BuildDial(engine, root);
    scene.taps = BuildTaps(engine, root);

    // Added once all the displays exist, and given all its references before this function
    // returns, so a frame run afterwards finds them set.
    auto& manager = root.AddComponent<VisualizationManager>();
    manager.watchManager = watchManager;
    manager.connectionText = scene.connectionText;
    manager.accelerometerVisualizer = scene.accelerometer;
    manager.gyroscopeVisualizer = scene.gyroscope;
    manager.touchVisualizer = scene.touch;
    manager.dialVisualizer = scene.dial;
    manager.tapVisualizer = scene.taps;
    manager.quaternionVisualizer = scene.orientation;
    // The struct and the manager refer to the same components, so an app reading the struct sees
    // what the manager's visualizers show.
    scene.visualizationManager = manager;
    return scene;
}

}  // namespace Kavu::Examples
