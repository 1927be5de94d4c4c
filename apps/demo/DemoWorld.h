#pragma once

#include <memory>
#include <string>
#include <vector>

#include "apps/platform/PlatformChoice.h"
#include "engine/core/Clock.h"
#include "sim/devices/DecoyDevice.h"
#include "sim/devices/SimulatedWatch.h"
#include "sim/devices/UpdateSource.h"
#include "sim/radio/Radio.h"
#include "sim/scenario/Scenario.h"
#include "sim/scenario/SessionRecorder.h"

// The simulated side of the demo: the chosen platform (a headset running Android grants the location
// permission), a radio with the watch and two decoys (one that serves no protocol, one that never answers
// a connection), and the stand-in for the platform's BLE stack where its backend looks for it.
class DemoWorld {
public:
    // With a record file, opens it at once (so a path that cannot be written fails before the run) and
    // writes each message as it comes; only the Android plugin records, so on another platform a record
    // file throws std::invalid_argument.
    DemoWorld(Clock& clock, const Kavu::Sim::Scenario& scenario, const PlatformChoice& platform,
              const std::string& recordFile);
    // The watch streams what source gives.
    DemoWorld(Clock& clock, std::shared_ptr<Kavu::Sim::UpdateSource> source, const PlatformChoice& platform,
              const std::string& recordFile);

    Kavu::Sim::SimulatedWatch& Watch() const { return *_watch; }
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
    std::shared_ptr<Kavu::Sim::SessionRecorder> _recorder;
    std::shared_ptr<void> _stack;
};
