/*
 * Sets up the surroundings of a demo run in a fixed order. The scenario constructor only wraps its
 * scenario in an update source and delegates, so the work sits in the other one. There the
 * platform is applied first, then the watch and the decoys join the radio, and the Bluetooth stack
 * is created last, when the radio is populated and a recorder, if asked for, exists.
 */
#include "apps/demo/DemoWorld.h"

#include <stdexcept>
#include <utility>

#include "engine/android/AndroidPermissions.h"
#include "sdk/client/transport/android/AndroidGatt.h"
#include "sim/platform/android/jvm/JvmMachine.h"
#include "sim/platform/android/jvm/JvmPluginHost.h"
#include "sim/scenario/ScenarioSource.h"

using namespace Kavu::Sim;

DemoWorld::DemoWorld(Clock& clock, const Scenario& scenario, const PlatformChoice& platform,
                     const std::string& recordFile)
    : DemoWorld(clock, std::make_shared<ScenarioSource>(scenario), platform, recordFile) {}

DemoWorld::DemoWorld(Clock& clock, std::shared_ptr<UpdateSource> source, const PlatformChoice& platform,
                     const std::string& recordFile)
    : _radio(Radio::Create(clock)) {
    // Checked before the platform is applied, so a refused combination changes no platform state
    // and opens no file.
    if (!recordFile.empty() && !platform.Records())
        throw std::invalid_argument(
            "--record keeps the Android plugin's messages: use it with --platform android");
    platform.Apply();
    AndroidPermissions::SetAnswer("android.permission.ACCESS_FINE_LOCATION",
                                  AndroidPermissions::Answer::GrantedOnRequest);
    // One kept input is enough for the launcher's view, which describes just the newest and takes
    // the total from a separate count.
    _watch = std::make_shared<SimulatedWatch>(clock, WatchConfig{.inputsKept = 1}, std::move(source));
    _radio->Add(std::make_shared<DecoyDevice>(clock, DecoyConfig{.name = "Kavu Decoy",
                                                                 .address = "D4:6A:91:4C:0D:01",
                                                                 .behaviour = DecoyBehaviour::NoProtocol}));
    _radio->Add(std::make_shared<DecoyDevice>(clock, DecoyConfig{.name = "Kavu Sleeper",
                                                                 .address = "D4:6A:91:4C:0D:02",
                                                                 .behaviour = DecoyBehaviour::NeverAnswers}));
    _radio->Add(_watch);
    if (!recordFile.empty()) _recorder = std::make_shared<SessionRecorder>(clock, recordFile);
    // Either branch fills a shared_ptr<void>, which keeps the deleter of the real type. _stack is
    // the last member declared, so it is destroyed before the recorder, the watch and this
    // object's hold on the radio.
    if (platform.jvm) {
        platform.Apply();
        _stack = std::make_shared<JvmPluginHost>(JvmMachine::Get(),
                                                 std::string(AndroidGatt::kPluginClassName), _radio);
    } else {
        _stack = platform.Install(_radio, _recorder);
    }
}

std::vector<std::string> DemoWorld::AdvertisedNames() const {
    std::vector<std::string> names;
    for (const auto& device : _radio->Devices()) names.push_back(device->Profile().name);
    return names;
}

Scenario DemoWorld::BuiltInScenario() {
    // The turn by 60 is taken back by the turn by -60, and the gap from 9.0 to 20.0 leaves room to
    // reconnect before the next tap.
    return Scenario::Parse(R"(# A tour of every input the watch reports.
2.0 turn 60 1.0
3.0 tap
3.5 touch 225 225 0.8
4.0 touchmove 300 180
4.5 rotary 1
4.7 rotary 1
4.9 rotary -1
5.5 clench
6.0 button 1
6.5 turn -60 1.0
7.0 tap
7.5 tap
9.0 disconnect
20.0 tap
24.0 linkloss
)");
}
