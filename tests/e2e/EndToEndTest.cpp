/*
 * Runs the watch manager against a simulated radio from scan to disconnection, through the same
 * Java class name the Android transport looks up. A test adds its decoys, calls Start, and then
 * advances virtual time with the RunUntil helpers or RunFor; nothing happens in the scene between
 * those calls. Assertions compare both ends: what the manager reports and what the simulated watch
 * saw. Endings and decoys are parameterised, so a new way to lose or refuse a connection is one
 * more table row.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/VirtualClock.h"
#include "sdk/client/transport/android/AndroidGatt.h"
#include "sdk/components/WatchManager.h"
#include "sim/devices/DecoyDevice.h"
#include "sim/devices/SimulatedWatch.h"
#include "sim/platform/android/AndroidBlePlugin.h"
#include "sim/platform/android/AndroidPluginRegistration.h"
#include "sim/radio/Radio.h"
#include "sim/scenario/ScenarioSource.h"

using namespace Kavu::Sim;

namespace {

constexpr float kFindWithin = 120.0f;  // seconds of virtual time: scans back off, decoys time out

// A headset scene with a watch manager, and a radio with one simulated watch and whatever decoys a test
// adds. The world outlives the engine: destroying the manager disconnects through it.
class EndToEnd : public ::testing::Test {
protected:
    VirtualClock clock;
    std::shared_ptr<Radio> radio = Radio::Create(clock);
    std::shared_ptr<SimulatedWatch> watch;
    std::shared_ptr<AndroidBlePlugin> plugin = AndroidBlePlugin::Create(radio);
    // Registers the plugin under the name the transport searches for. It must stand after plugin,
    // because members are initialised in declaration order.
    AndroidPluginRegistration registration{std::string(AndroidGatt::kPluginClassName), plugin};
    // Empty until Start. Members are destroyed in reverse order, so its place below the clock,
    // radio and plugin is what makes it go first.
    std::optional<Engine> engine;
    // Not owned: it points at a component in the scene, and is null until Start, so the RunUntil
    // helpers may only be called after it.
    WatchManager* manager = nullptr;

    void AddDecoy(DecoyConfig config) { radio->Add(std::make_shared<DecoyDevice>(clock, std::move(config))); }

    // Decoys added before this call are on the radio ahead of the watch. The manager gets its name
    // filter before the test first advances the engine.
    void Start(const std::string& scenario = "") {
        watch = std::make_shared<SimulatedWatch>(clock, WatchConfig{},
                                                 std::make_shared<ScenarioSource>(Scenario::Parse(scenario)));
        radio->Add(watch);
        engine.emplace(clock);
        manager = &SceneObject::Create("Watch Manager").AddComponent<WatchManager>();
        manager->watchName = "Kavu Watch";
    }

    // True when the manager connects within the virtual time limit; callers assert on the result,
    // since later steps mean nothing without a connection.
    bool RunUntilConnected() {
        return engine->RunUntil([&] { return manager->IsConnected(); }, kFindWithin);
    }
    bool RunUntilDisconnected() {
        return engine->RunUntil([&] { return !manager->IsConnected(); }, kFindWithin);
    }
};

TEST_F(EndToEnd, WatchFoundByNameAmongOtherDevicesAndItsStreamDecoded) {
    AddDecoy(
        {.name = "Heart Strap", .address = "D4:6A:91:4C:0D:01", .behaviour = DecoyBehaviour::NoProtocol});
    AddDecoy(
        {.name = "Kitchen Scale", .address = "D4:6A:91:4C:0D:02", .behaviour = DecoyBehaviour::NotUpdates});
    Start("1.0 tap\n1.2 rotary 1\n1.4 touch 225 225 0.5\n");
    ASSERT_TRUE(RunUntilConnected());
    EXPECT_TRUE(watch->IsStreaming());

    engine->RunFor(3.0f);
    EXPECT_GT(manager->Acceleration().Magnitude(), 1.0f);
    const Quaternion q = manager->Orientation();
    // The squared length is 0 for a quaternion that was never filled in and 1 for a unit rotation,
    // so 0.5 tells the two apart without demanding exact normalisation.
    EXPECT_GT(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 0.5f);
    EXPECT_EQ(manager->TapCount(), 1);
    EXPECT_NE(manager->RotaryPosition(), 0);
    // The touch is over by now, yet its last position is still reported.
    EXPECT_FALSE(manager->IsTouching());
    EXPECT_EQ(manager->TouchCoordinates(), Vector2(225, 225));
}

TEST_F(EndToEnd, VibrationArrivesAtTheWatchWithTheExactBytes) {
    Start();
    ASSERT_TRUE(RunUntilConnected());
    manager->Vibrate(500, 0.5f);
    engine->RunFor(0.5f);
    const auto inputs = watch->ReceivedInputs();
    // Stops the test unless there is exactly one input, so that reading inputs[0] below is valid.
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0].bytes, (std::vector<std::uint8_t>{0x0a, 0x0a, 0x08, 0x01, 0x15, 0x00, 0x00, 0x00,
                                                          0x3f, 0x18, 0xf4, 0x03}));
}

struct Ending {
    const char* name;
    const char* scenario;  // the end comes from the watch's stream...
    bool loseLink;         // ...or from the radio
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on failure rather
// than its raw bytes.
void PrintTo(const Ending& c, std::ostream* os) {
    *os << c.name;
}

class EndToEndEnding : public EndToEnd, public ::testing::WithParamInterface<Ending> {};

TEST_P(EndToEndEnding, EndsDisconnectedAndASecondConnectSucceeds) {
    Start(GetParam().scenario);
    ASSERT_TRUE(RunUntilConnected());
    // For the scripted ending this stops short of the disconnect entry at 3.0, which then arrives
    // during RunUntilDisconnected.
    engine->RunFor(0.5f);
    if (GetParam().loseLink) watch->LoseLink();
    ASSERT_TRUE(RunUntilDisconnected());
    // Readings go back to zero with the connection, so no stale motion outlives it.
    EXPECT_EQ(manager->Acceleration(), Vector3::zero());

    manager->Connect();
    EXPECT_TRUE(RunUntilConnected());
}

INSTANTIATE_TEST_SUITE_P(Endings, EndToEndEnding,
                         ::testing::Values(Ending{"DisconnectSignal", "3.0 disconnect\n", false},
                                           Ending{"LinkLoss", "", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Decoy {
    const char* name;
    DecoyBehaviour behaviour;
};

void PrintTo(const Decoy& c, std::ostream* os) {
    *os << c.name;
}

class EndToEndDecoy : public EndToEnd, public ::testing::WithParamInterface<Decoy> {};

TEST_P(EndToEndDecoy, DecoyWithTheWatchsNameIsPassedOver) {
    // The decoy's name contains the manager's "Kavu Watch", so the name alone does not rule it out
    // and its behaviour has to.
    AddDecoy(
        {.name = "Kavu Watch (impostor)", .address = "D4:6A:91:4C:0D:03", .behaviour = GetParam().behaviour});
    Start();
    ASSERT_TRUE(RunUntilConnected());
    // Being connected does not say to which device; the real watch streaming does.
    EXPECT_TRUE(watch->IsStreaming());
}

INSTANTIATE_TEST_SUITE_P(Decoys, EndToEndDecoy,
                         ::testing::Values(Decoy{"Declines", DecoyBehaviour::Declines},
                                           Decoy{"NeverAnswers", DecoyBehaviour::NeverAnswers},
                                           Decoy{"SendsNoUpdates", DecoyBehaviour::NotUpdates}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
