#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/render/Text.h"
#include "examples/watchvis/AccelerometerVisualizer.h"
#include "examples/watchvis/DialVisualizer.h"
#include "examples/watchvis/GyroscopeVisualizer.h"
#include "examples/watchvis/QuaternionVisualizer.h"
#include "examples/watchvis/TapVisualizer.h"
#include "examples/watchvis/TouchVisualizer.h"
#include "examples/watchvis/VisualizationManager.h"
#include "sdk/components/WatchManager.h"

namespace Kavu::Examples {

// The components of the sensor scene, for an app to read what it shows.
struct SensorScene {
    Ref<VisualizationManager> visualizationManager;
    Ref<Text> connectionText;
    Ref<AccelerometerVisualizer> accelerometer;
    Ref<GyroscopeVisualizer> gyroscope;
    Ref<QuaternionVisualizer> orientation;
    Ref<TouchVisualizer> touch;
    Ref<DialVisualizer> dial;
    Ref<TapVisualizer> taps;
};

// Builds the scene that shows everything the watch manager reports, one display per value, in a row a
// metre in front of the origin.
SensorScene BuildSensorScene(Engine& engine, WatchManager& watchManager);

}  // namespace Kavu::Examples
