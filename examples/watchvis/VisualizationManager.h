/*
 * A hub that joins one data source to separate displays: the references are set in the editor, and
 * the per-frame update reads the source and passes plain numbers on, so the displays need not know
 * the watch manager.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Text.h"
#include "examples/watchvis/AccelerometerVisualizer.h"
#include "examples/watchvis/DialVisualizer.h"
#include "examples/watchvis/GyroscopeVisualizer.h"
#include "examples/watchvis/QuaternionVisualizer.h"
#include "examples/watchvis/TapVisualizer.h"
#include "examples/watchvis/TouchVisualizer.h"
#include "sdk/components/WatchManager.h"

namespace Kavu::Examples {

// Every frame, hands the watch manager's current values to the display components.
class VisualizationManager : public Component {
public:
    // Editor-set.
    Ref<WatchManager> watchManager;
    Ref<Text> connectionText;
    // This and the visualizers below may each stay unset; Update tests every one before use.
    Ref<AccelerometerVisualizer> accelerometerVisualizer;
    Ref<GyroscopeVisualizer> gyroscopeVisualizer;
    Ref<TouchVisualizer> touchVisualizer;
    Ref<DialVisualizer> dialVisualizer;
    Ref<TapVisualizer> tapVisualizer;
    Ref<QuaternionVisualizer> quaternionVisualizer;

protected:
    void Update() override;
};

}  // namespace Kavu::Examples
