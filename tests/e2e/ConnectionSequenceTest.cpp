#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/WatchScene.h"

using namespace Kavu::Sim;

namespace {

// Sequences of connecting, losing and connecting again on the headset (Android backend).
class ConnectionSequence : public ::testing::Test, public WatchScene {
protected:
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

// The link drops as the stream starts, before the watch was judged: the attempt finds it again.
TEST_F(ConnectionSequence, AWatchLostBeforeItWasAcceptedIsFoundAgain) {
    Start("0 linkloss\n");
    EXPECT_TRUE(RunUntilConnected());
}

// Connect again at once after Disconnect, before the old link's disconnection has been reported.
TEST_F(ConnectionSequence, ConnectingAgainBeforeTheOldLinkIsReportedGoneConnects) {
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
TEST_F(ConnectionSequence, TheAcceptedWatchsLinkLossIsHeardAmongSeveralCandidates) {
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

class SecondConnect : public ConnectionSequence, public ::testing::WithParamInterface<float> {};

TEST_P(SecondConnect, EndsWithAWorkingConnectedWatch) {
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
INSTANTIATE_TEST_SUITE_P(Moments, SecondConnect,
                         ::testing::Values(0.0f, 0.05f, 0.3f, 1.0f, 2.0f, 3.2f, 4.0f, 6.0f, 10.0f, 30.0f),
                         [](const auto& info) {
                             return "At" + std::to_string(int(info.param * 1000)) + "ms";
                         });

}  // namespace
