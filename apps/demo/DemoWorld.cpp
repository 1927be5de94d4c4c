#include "apps/demo/DemoWorld.h"

#include "engine/android/AndroidPermissions.h"
#include "engine/core/Application.h"
#include "sdk/client/transport/android/AndroidGatt.h"
#include "sim/scenario/ScenarioSource.h"

using namespace Kavu::Sim;

DemoWorld::DemoWorld(Clock& clock, const Scenario& scenario, const std::string& recordFile)
    : _radio(Radio::Create(clock)) {
    Application::SetPlatform(RuntimePlatform::Android);
    AndroidPermissions::SetAnswer("android.permission.ACCESS_FINE_LOCATION",
                                  AndroidPermissions::Answer::GrantedOnRequest);
    _watch = std::make_shared<SimulatedWatch>(clock, WatchConfig{.inputsKept = 1},
                                              std::make_shared<ScenarioSource>(scenario));
    _radio->Add(std::make_shared<DecoyDevice>(clock, DecoyConfig{.name = "Kavu Decoy",
                                                                 .address = "D4:6A:91:4C:0D:01",
                                                                 .behaviour = DecoyBehaviour::NoProtocol}));
    _radio->Add(std::make_shared<DecoyDevice>(clock, DecoyConfig{.name = "Kavu Sleeper",
                                                                 .address = "D4:6A:91:4C:0D:02",
                                                                 .behaviour = DecoyBehaviour::NeverAnswers}));
    _radio->Add(_watch);
    _plugin = AndroidBlePlugin::Create(_radio);
    if (!recordFile.empty()) {
        _recorder = std::make_shared<SessionRecorder>(clock, recordFile);
        _plugin->SetRecorder(_recorder);
    }
    _registration =
        std::make_unique<AndroidPluginRegistration>(std::string(AndroidGatt::kPluginClassName), _plugin);
}

std::vector<std::string> DemoWorld::AdvertisedNames() const {
    std::vector<std::string> names;
    for (const auto& device : _radio->Devices()) names.push_back(device->Profile().name);
    return names;
}

Scenario DemoWorld::BuiltInScenario() {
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
