#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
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
    AndroidPluginRegistration registration{std::string(AndroidGatt::kPluginClassName), plugin};
    std::optional<Engine> engine;
    WatchManager* manager = nullptr;

    std::shared_ptr<SimulatedWatch> AddWatch(WatchConfig config, const std::string& scenario = "") {
        auto added = std::make_shared<SimulatedWatch>(
            clock, std::move(config), std::make_shared<ScenarioSource>(Scenario::Parse(scenario)));
        radio->Add(added);
        return added;
    }
    void AddDecoy(DecoyConfig config) { radio->Add(std::make_shared<DecoyDevice>(clock, std::move(config))); }

    void Start(const std::string& scenario = "") {
        watch = AddWatch(WatchConfig{}, scenario);
        engine.emplace(clock);
        manager = &SceneObject::Create("Watch Manager").AddComponent<WatchManager>();
        manager->watchName = "Kavu Watch";
    }

    bool RunUntilConnected() {
        return engine->RunUntil([&] { return manager->IsConnected(); }, kFindWithin);
    }
    bool RunUntilDisconnected() {
        return engine->RunUntil([&] { return !manager->IsConnected(); }, kFindWithin);
    }
    // Vibrates through the connection, disconnects and hears the disconnection.
    void ExpectAWorkingLinkToTheWatch() {
        const std::size_t inputs = watch->ReceivedInputs().size();
        manager->Vibrate(200, 1.0f);
        engine->RunFor(0.5f);
        EXPECT_EQ(watch->ReceivedInputs().size(), inputs + 1);
        manager->Disconnect();
        EXPECT_TRUE(RunUntilDisconnected());
        engine->RunFor(1.0f);
        EXPECT_FALSE(watch->IsConnected());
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
    EXPECT_GT(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 0.5f);
    EXPECT_EQ(manager->TapCount(), 1);
    EXPECT_NE(manager->RotaryPosition(), 0);
    EXPECT_FALSE(manager->IsTouching());
    EXPECT_EQ(manager->TouchCoordinates(), Vector2(225, 225));
}

TEST_F(EndToEnd, VibrationArrivesAtTheWatchWithTheExactBytes) {
    Start();
    ASSERT_TRUE(RunUntilConnected());
    manager->Vibrate(500, 0.5f);
    engine->RunFor(0.5f);
    const auto inputs = watch->ReceivedInputs();
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0].bytes, (std::vector<std::uint8_t>{0x0a, 0x0a, 0x08, 0x01, 0x15, 0x00, 0x00, 0x00,
                                                          0x3f, 0x18, 0xf4, 0x03}));
}

struct Ending {
    const char* name;
    const char* scenario;  // the end comes from the watch's stream...
    bool loseLink;         // ...or from the radio
};

void PrintTo(const Ending& c, std::ostream* os) {
    *os << c.name;
}

class EndToEndEnding : public EndToEnd, public ::testing::WithParamInterface<Ending> {};

TEST_P(EndToEndEnding, EndsDisconnectedAndASecondConnectSucceeds) {
    Start(GetParam().scenario);
    ASSERT_TRUE(RunUntilConnected());
    engine->RunFor(0.5f);
    if (GetParam().loseLink) watch->LoseLink();
    ASSERT_TRUE(RunUntilDisconnected());
    EXPECT_EQ(manager->Acceleration(), Vector3::zero());

    manager->Connect();
    EXPECT_TRUE(RunUntilConnected());
}

INSTANTIATE_TEST_SUITE_P(Endings, EndToEndEnding,
                         ::testing::Values(Ending{"DisconnectSignal", "3.0 disconnect\n", false},
                                           Ending{"LinkLoss", "", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The link drops as the stream starts, before the watch was judged: the attempt finds it again.
TEST_F(EndToEnd, AWatchLostBeforeItWasAcceptedIsFoundAgain) {
    Start("0 linkloss\n");
    EXPECT_TRUE(RunUntilConnected());
}

// Connect again at once after Disconnect, before the old link's disconnection has been reported.
TEST_F(EndToEnd, ConnectingAgainBeforeTheOldLinkIsReportedGoneConnects) {
    Start();
    ASSERT_TRUE(RunUntilConnected());
    engine->RunFor(0.5f);
    manager->Disconnect();
    manager->Connect();
    ASSERT_TRUE(RunUntilDisconnected());
    EXPECT_TRUE(RunUntilConnected());
    ExpectAWorkingLinkToTheWatch();
}

// Without a name every watch is a candidate; the one accepted is the one whose loss is heard, whichever
// candidate started connecting last.
TEST_F(EndToEnd, TheAcceptedWatchsLinkLossIsHeardAmongSeveralCandidates) {
    std::vector<std::shared_ptr<SimulatedWatch>> others;
    for (int i = 2; i <= 4; ++i)
        others.push_back(AddWatch(
            {.name = "Kavu Watch " + std::to_string(i), .address = "D4:6A:91:4C:00:0" + std::to_string(i)}));
    Start();
    manager->watchName = "";
    ASSERT_TRUE(RunUntilConnected());
    engine->RunFor(1.0f);
    others.push_back(watch);
    int streaming = 0;
    for (const auto& candidate : others)
        if (candidate->IsStreaming()) {
            ++streaming;
            candidate->LoseLink();
        }
    ASSERT_EQ(streaming, 1);
    EXPECT_TRUE(RunUntilDisconnected());
}

class EndToEndSecondConnect : public EndToEnd, public ::testing::WithParamInterface<float> {};

TEST_P(EndToEndSecondConnect, EndsWithAWorkingConnectedWatch) {
    AddDecoy({.name = "Kavu Watch (impostor)",
              .address = "D4:6A:91:4C:0D:03",
              .behaviour = DecoyBehaviour::Declines});
    Start();
    engine->RunFor(GetParam());
    manager->Connect();
    ASSERT_TRUE(RunUntilConnected());
    engine->RunFor(0.5f);
    EXPECT_TRUE(watch->IsStreaming());
    ExpectAWorkingLinkToTheWatch();
}

// Seconds into the first attempt: initialising, scanning, connecting, judging, connected.
INSTANTIATE_TEST_SUITE_P(Moments, EndToEndSecondConnect,
                         ::testing::Values(0.0f, 0.05f, 0.3f, 1.0f, 2.0f, 3.2f, 4.0f, 6.0f, 10.0f, 30.0f),
                         [](const auto& info) {
                             return "At" + std::to_string(int(info.param * 1000)) + "ms";
                         });

struct Decoy {
    const char* name;
    DecoyBehaviour behaviour;
};

void PrintTo(const Decoy& c, std::ostream* os) {
    *os << c.name;
}

class EndToEndDecoy : public EndToEnd, public ::testing::WithParamInterface<Decoy> {};

TEST_P(EndToEndDecoy, DecoyWithTheWatchsNameIsPassedOver) {
    AddDecoy(
        {.name = "Kavu Watch (impostor)", .address = "D4:6A:91:4C:0D:03", .behaviour = GetParam().behaviour});
    Start();
    ASSERT_TRUE(RunUntilConnected());
    EXPECT_TRUE(watch->IsStreaming());
}

INSTANTIATE_TEST_SUITE_P(Decoys, EndToEndDecoy,
                         ::testing::Values(Decoy{"Declines", DecoyBehaviour::Declines},
                                           Decoy{"NeverAnswers", DecoyBehaviour::NeverAnswers},
                                           Decoy{"SendsNoUpdates", DecoyBehaviour::NotUpdates}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
