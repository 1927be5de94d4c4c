/*
 * Drives the input path once in each direction: the simulated watch's rotation and tap travel over
 * the radio and the Android plugin to the manager, turn the ray, hover and click a widget, and a
 * pulse travels back to the watch. BuildScene must run first, since it fills the engine that every
 * later step advances. The test then alternates between moving the wrist and running virtual time
 * until the effect shows, so each wait has a limit in simulated seconds, not real ones.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/VirtualClock.h"
#include "engine/physics/BoxCollider.h"
#include "sdk/client/transport/android/AndroidGatt.h"
#include "sdk/components/WatchManager.h"
#include "shell/input/Clickable.h"
#include "shell/input/RayProvider.h"
#include "shell/input/RaySelector.h"
#include "shell/input/SetStartingRayProvider.h"
#include "shell/input/SetStartingTapProvider.h"
#include "shell/input/VibrateOnTap.h"
#include "shell/input/Watch.h"
#include "shell/input/WatchCast.h"
#include "shell/input/WatchTap.h"
#include "sim/devices/SimulatedWatch.h"
#include "sim/platform/android/AndroidBlePlugin.h"
#include "sim/platform/android/AndroidPluginRegistration.h"
#include "sim/radio/Radio.h"
#include "tests/shell/input/HandHeldWatch.h"

using namespace Kavu::Sim;

namespace {

// The headset's shell input on the Android backend, against the simulated radio with one watch that the
// test points and taps. The world outlives the engine: destroying the manager disconnects through it.
class ShellEndToEnd : public ::testing::Test {
protected:
    // Members are built from top to bottom and destroyed in reverse. The clock comes first because
    // the radio and the watch take it, and the radio precedes the plugin that is created from it.
    VirtualClock clock;
    std::shared_ptr<Radio> radio = Radio::Create(clock);
    std::shared_ptr<HandHeldWatch> wrist = std::make_shared<HandHeldWatch>();
    std::shared_ptr<SimulatedWatch> watch = std::make_shared<SimulatedWatch>(clock, WatchConfig{}, wrist);
    std::shared_ptr<AndroidBlePlugin> plugin = AndroidBlePlugin::Create(radio);
    AndroidPluginRegistration registration{std::string(AndroidGatt::kPluginClassName), plugin};
    // Empty until BuildScene, so the radio, the plugin and its registration already exist when the
    // first component is created.
    std::optional<Engine> engine;
    LogCapture engineLog;
    WatchManager* manager = nullptr;
    RaySelector* selector = nullptr;

    // In the scene's order: the manager and the shell's Watch first, then the watch-turned ray, the
    // selector, the watch's taps and their pulse.
    void BuildScene() {
        // The watch is on the radio before the engine takes its first step, so the manager's
        // search can find it from the start.
        radio->Add(watch);
        engine.emplace(clock);
        manager = &SceneObject::Create("Watch Manager").AddComponent<WatchManager>();
        manager->watchName = "Kavu Watch";
        Configured<Watch>("Watch", [&](Watch& w) { w.watchManager = manager; });
        SceneObject& ray = Inactive("Watch Ray");
        auto& source = ray.AddComponent<RayProvider>();
        ray.AddComponent<WatchCast>();
        ray.AddComponent<SetStartingRayProvider>().rayProvider = &source;
        // Activation waits until the ray source, the cast and the starting provider are all
        // attached and linked. Activated earlier, the starting provider could run with its field
        // still null.
        ray.SetActive(true);
        selector = &SceneObject::Create("Ray Selector").AddComponent<RaySelector>();
        SceneObject& taps = Inactive("Watch Taps");
        auto& watchTap = taps.AddComponent<WatchTap>();
        taps.AddComponent<SetStartingTapProvider>().tapProvider = &watchTap;
        taps.AddComponent<VibrateOnTap>();
        taps.SetActive(true);
    }
    SceneObject& Inactive(const char* name) {
        SceneObject& object = SceneObject::Create(name);
        object.SetActive(false);
        return object;
    }
    template <class T, class Configure>
    void Configured(const char* name, Configure configure) {
        // The object is inactive while T is attached and configured, so activating it is what lets
        // T start with its fields set.
        SceneObject& object = Inactive(name);
        configure(object.AddComponent<T>());
        object.SetActive(true);
    }
    // A widget 3 m from the ray's origin in the direction that rotation gives the forward axis.
    Clickable& WidgetAlong(const char* name, Quaternion rotation) {
        SceneObject& object = SceneObject::Create(name);
        // The widgets of the test below lie 3 m out at yaws of 30 and -30 degrees, which puts them
        // roughly 3 m apart. With boxes 0.4 m wide, one ray can't hit both.
        object.GetTransform().SetPosition(rotation * Vector3::forward() * 3.0f);
        // Turned with its position, the box keeps its broad 0.4 by 0.4 side towards the origin;
        // its depth is just 0.05.
        object.GetTransform().SetRotation(rotation);
        object.AddComponent<BoxCollider>().size = {0.4f, 0.4f, 0.05f};
        return object.AddComponent<Clickable>();
    }
};

TEST_F(ShellEndToEnd, WatchPointsTheRayAtAWidgetItsTapClicksItAndItsPulseArrives) {
    BuildScene();
    Clickable& dialer = WidgetAlong("Dialer", Quaternion::Euler(-10, 30, 0));
    Clickable& settings = WidgetAlong("Settings", Quaternion::Euler(-10, -30, 0));
    int dialerClicks = 0;
    dialer.OnClick.Add([&] { ++dialerClicks; });
    ASSERT_TRUE(engine->RunUntil([&] { return manager->IsConnected(); }, 120.0f));

    // The wrist hasn't been pointed yet and no widget lies straight ahead, so half a second of
    // running must leave nothing selected.
    engine->RunFor(0.5f);
    EXPECT_EQ(selector->SelectedClickable(), nullptr);
    // Settings is hovered first so that the later hover on the dialer proves the ray moved with
    // the wrist, and that the old widget lets go.
    wrist->Point(Quaternion::Euler(-10, -30, 0));
    ASSERT_TRUE(engine->RunUntil([&] { return settings.IsHovering(); }, 1.0f));
    wrist->Point(Quaternion::Euler(-10, 30, 0));
    ASSERT_TRUE(engine->RunUntil([&] { return dialer.IsHovering(); }, 1.0f));
    EXPECT_EQ(selector->SelectedClickable(), &dialer);
    EXPECT_FALSE(settings.IsHovering());
    // Pointing and hovering alone must send nothing to the watch; the pulse belongs to the tap.
    EXPECT_TRUE(watch->ReceivedInputs().empty());

    wrist->Tap();
    ASSERT_TRUE(engine->RunUntil([&] { return dialerClicks > 0; }, 1.0f));
    // RunUntil stops at the first click. The extra half second gives a doubled click time to show
    // up in the count, and the pulse time to cross the radio.
    engine->RunFor(0.5f);

    EXPECT_EQ(dialerClicks, 1);
    EXPECT_TRUE(engineLog.Contains("ClickDialer (Clickable)"));
    const auto inputs = watch->ReceivedInputs();
    ASSERT_EQ(inputs.size(), 1u);
    // One 10 ms ONESHOT at amplitude 0.3.
    EXPECT_EQ(inputs[0].bytes,
              (std::vector<std::uint8_t>{0x0a, 0x09, 0x08, 0x01, 0x15, 0x9a, 0x99, 0x99, 0x3e, 0x18, 0x0a}));
}

}  // namespace
