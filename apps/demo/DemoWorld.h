#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "sim/devices/DecoyDevice.h"
#include "sim/devices/SimulatedWatch.h"
#include "sim/platform/android/AndroidBlePlugin.h"
#include "sim/platform/android/AndroidPluginRegistration.h"
#include "sim/radio/Radio.h"
#include "sim/scenario/Scenario.h"
#include "sim/scenario/SessionRecorder.h"

// The simulated side of the demo: a headset running Android that grants the location permission, a radio with
// the watch and two decoys (one that serves no protocol, one that never answers a connection), and the
// Android BLE plugin registered where the SDK's Android backend looks for it.
class DemoWorld {
public:
    // With a record file, opens it at once (so a path that cannot be written fails before the run) and
    // writes each message as it comes.
    DemoWorld(Clock& clock, const Kavu::Sim::Scenario& scenario, const std::string& recordFile);

    Kavu::Sim::SimulatedWatch& Watch() const { return *_watch; }
    Kavu::Sim::AndroidBlePlugin& Plugin() const { return *_plugin; }
    // The names of the devices on the radio, as their advertisements carry them.
    std::vector<std::string> AdvertisedNames() const;
    // Null unless a record file was given.
    Kavu::Sim::SessionRecorder* Recorder() const { return _recorder.get(); }

    // The tour the demo plays when no scenario file is given: every kind of input, then a DISCONNECT
    // signal and a link loss, each followed by a reconnection.
    static Kavu::Sim::Scenario BuiltInScenario();

private:
    std::shared_ptr<Kavu::Sim::Radio> _radio;
    std::shared_ptr<Kavu::Sim::SimulatedWatch> _watch;
    std::shared_ptr<Kavu::Sim::AndroidBlePlugin> _plugin;
    std::shared_ptr<Kavu::Sim::SessionRecorder> _recorder;
    std::unique_ptr<Kavu::Sim::AndroidPluginRegistration> _registration;
};
