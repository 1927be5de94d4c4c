#include "tests/e2e/WatchScene.h"

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "sdk/client/transport/android/AndroidGatt.h"
#include "sim/platform/android/AndroidBlePlugin.h"
#include "sim/platform/android/AndroidPluginRegistration.h"
#include "sim/scenario/ScenarioSource.h"

using namespace Kavu::Sim;

std::shared_ptr<void> WatchScene::InstallAndroid(const std::shared_ptr<Radio>& radio) {
    Application::SetPlatform(RuntimePlatform::Android);
    Application::SetIsEditor(false);
    // Keeps plugin and registration together for one lifetime. The plugin is declared first
    // because the registration's initialiser uses it.
    struct Installed {
        explicit Installed(const std::shared_ptr<Radio>& radio) : plugin(AndroidBlePlugin::Create(radio)) {}
        std::shared_ptr<AndroidBlePlugin> plugin;
        AndroidPluginRegistration registration{std::string(AndroidGatt::kPluginClassName), plugin};
    };
    // The shared_ptr<void> still destroys an Installed, since the deleter was fixed when it was
    // made.
    return std::make_shared<Installed>(radio);
}

// The radio is declared before stack, so it already exists when install receives it.
WatchScene::WatchScene(const Install& install) : stack(install(radio)) {}

std::shared_ptr<SimulatedWatch> WatchScene::AddWatch(WatchConfig config, const std::string& scenario) {
    auto added = std::make_shared<SimulatedWatch>(
        clock, std::move(config), std::make_shared<ScenarioSource>(Scenario::Parse(scenario)));
    radio->Add(added);
    return added;
}

void WatchScene::AddDecoy(DecoyConfig config) {
    radio->Add(std::make_shared<DecoyDevice>(clock, std::move(config)));
}

void WatchScene::Start(const std::string& scenario) {
    watch = AddWatch(WatchConfig{}, scenario);
    engine.emplace(clock);
    manager = &SceneObject::Create("Watch Manager").AddComponent<WatchManager>();
    manager->watchName = "Kavu Watch";
}

bool WatchScene::RunUntilConnected() {
    return engine->RunUntil([&] { return manager->IsConnected(); }, kFindWithin);
}

bool WatchScene::RunUntilDisconnected() {
    return engine->RunUntil([&] { return !manager->IsConnected(); }, kFindWithin);
}
