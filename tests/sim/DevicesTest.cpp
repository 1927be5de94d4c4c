/*
 * Drives simulated decoys and watches through the plugin's Java calls and checks the "~"-separated
 * messages that reach the receiver. A test puts devices on the fixture's radio, makes calls, then
 * runs frames on virtual time and looks at the texts that arrived meanwhile. Where the plugin's
 * messages cannot show what a device did, the test keeps the device's pointer and asks it
 * directly. Calls return before their effects show, so frames must run between a call and its
 * check.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PluginFixture.h"
#include "sim/devices/DecoyDevice.h"
#include "sim/devices/SimulatedWatch.h"

using namespace Kavu::Sim;
using Kavu::GattServices;

namespace {

const std::string kDecoy = "D4:6A:91:4C:0D:01";
const std::string kWatchA = "D4:6A:91:4C:00:01";
const std::string kWatchB = "D4:6A:91:4C:00:02";

// Matches by prefix, so callers put the address straight after the message kind to tell devices
// apart and leave the later fields open.
int Count(const std::vector<std::string>& texts, std::string_view prefix) {
    return static_cast<int>(std::count_if(texts.begin(), texts.end(),
                                          [&](const std::string& text) { return text.starts_with(prefix); }));
}

}  // namespace

class DevicesTest : public PluginFixture {
protected:
    // The fixture's constructor leaves java null when the class is not found. The fatal assertion
    // then ends the set-up and skips the test body, since Initialize would dereference it.
    void SetUp() override {
        ASSERT_NE(java, nullptr);
        Initialize();
    }

    std::shared_ptr<DecoyDevice> AddDecoy(DecoyBehaviour behaviour) {
        auto decoy =
            std::make_shared<DecoyDevice>(clock, DecoyConfig{.address = kDecoy, .behaviour = behaviour});
        radio->Add(decoy);
        return decoy;
    }
};

TEST_F(DevicesTest, ADecoyWithoutTheProtocolServesSomethingElse) {
    AddDecoy(DecoyBehaviour::NoProtocol);
    const auto texts = ConnectAndSubscribe(kDecoy);
    EXPECT_EQ(Count(texts, "ConnectedPeripheral~" + kDecoy), 1);
    EXPECT_EQ(Count(texts, "DiscoveredService~" + kDecoy + "~0000180d-0000-1000-8000-00805f9b34fb"), 1);
    EXPECT_EQ(Count(texts, "DiscoveredService~" + kDecoy + "~" + GattServices::ProtobufServiceUUID), 0);
    // The subscription to a characteristic it lacks is never confirmed.
    EXPECT_EQ(Count(texts, "DidUpdateNotificationStateForCharacteristic"), 0);
    EXPECT_EQ(Count(texts, "DidUpdateValueForCharacteristic"), 0);
}

TEST_F(DevicesTest, ADecoyThatNeverAnswersIsEndedByTheCentralOrGivesUp) {
    AddDecoy(DecoyBehaviour::NeverAnswers);
    Call("androidBluetoothConnectToPeripheral", {kDecoy});
    // At 25 s the attempt is still pending, so the disconnect below is what ends it.
    EXPECT_TRUE(Run(25.0f).empty());
    // As the SDK's connection time-out does.
    Call("androidBluetoothDisconnectPeripheral", {kDecoy});
    EXPECT_EQ(Run(0.1f), std::vector<std::string>{"DisconnectedPeripheral~" + kDecoy});

    Call("androidBluetoothConnectToPeripheral", {kDecoy});
    // The two runs bracket a give-up at about 30 s: silence to 29.9 s, the message by 30.1 s. They
    // also show that the second attempt has a wait of its own; one left from the first would end
    // about 5 s into this run.
    EXPECT_TRUE(Run(29.9f).empty());
    EXPECT_EQ(Run(0.2f), std::vector<std::string>{"DisconnectedPeripheral~" + kDecoy});
}

TEST_F(DevicesTest, DecoysThatServeTheProtocolSendNoAcceptableUpdate) {
    const struct {
        DecoyBehaviour behaviour;
        bool parses;
    } cases[] = {{DecoyBehaviour::NotUpdates, false}, {DecoyBehaviour::Declines, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.behaviour));
        // The receiver outlives each case while the decoy is new, so old deliveries must go before
        // the two totals can be compared.
        receiver.deliveries.clear();
        auto decoy = AddDecoy(c.behaviour);
        ConnectAndSubscribe(kDecoy);
        const auto payloads = Payloads(Run(1.0f));
        EXPECT_TRUE(decoy->IsConnected());
        // Counts from the subscription on, whereas payloads holds just the last second.
        EXPECT_EQ(decoy->NotificationsSent(), static_cast<int>(Payloads(receiver.Texts()).size()));
        // Ten a second.
        EXPECT_GE(payloads.size(), 10u);
        // A one-second window can catch a notification at both ends, hence 10 or 11.
        EXPECT_LE(payloads.size(), 11u);
        for (const auto& payload : payloads) {
            Kavu::Proto::Update update;
            ASSERT_EQ(update.ParseFromArray(payload.data(), static_cast<int>(payload.size())), c.parses);
            if (c.parses) {
                EXPECT_EQ(std::vector<int>(update.signals().begin(), update.signals().end()),
                          std::vector<int>{Kavu::Proto::Update::DISCONNECT});
            }
        }
        Call("androidBluetoothDisconnectPeripheral", {kDecoy});
        Run(0.1f);
        // The next case adds a decoy at the same address, and the radio refuses a second device
        // there. The disconnect gets its frames first, so its message is delivered before the next
        // clear.
        radio->Remove(kDecoy);
    }
}

TEST_F(DevicesTest, TwoWatchesStreamSideBySideAndWritesReachOnlyTheirTarget) {
    auto a = std::make_shared<SimulatedWatch>(clock, WatchConfig{.address = kWatchA});
    auto b = std::make_shared<SimulatedWatch>(clock, WatchConfig{.name = "Second", .address = kWatchB});
    radio->Add(a);
    radio->Add(b);
    ConnectAndSubscribe(kWatchA);
    ConnectAndSubscribe(kWatchB);
    // Measured once both are subscribed, so the two counts cover the same second. About 50 each
    // means that neither stream slows the other.
    const auto texts = Run(1.0f);
    const std::string value = "DidUpdateValueForCharacteristic~";
    EXPECT_NEAR(Count(texts, value + kWatchA), 50, 1);
    EXPECT_NEAR(Count(texts, value + kWatchB), 50, 1);

    Call("androidWriteCharacteristic",
         {kWatchB, GattServices::ProtobufServiceUUID, GattServices::ProtobufInputUUID,
          std::vector<std::uint8_t>{0x0a, 0x00}, 2, false});
    Run(0.1f);
    EXPECT_TRUE(a->ReceivedInputs().empty());
    EXPECT_EQ(b->ReceivedInputs().size(), 1u);
}

// A long run keeps the latest few commands and counts them all, so the watch stays small.
TEST_F(DevicesTest, AWatchKeepsTheLatestCommandsItIsToldToAndCountsAll) {
    auto watch = std::make_shared<SimulatedWatch>(clock, WatchConfig{.address = kWatchA, .inputsKept = 2});
    radio->Add(watch);
    ConnectAndSubscribe(kWatchA);
    Run(0.2f);
    for (std::uint8_t intensity : {1, 2, 3}) {
        Call("androidWriteCharacteristic",
             {kWatchA, GattServices::ProtobufServiceUUID, GattServices::ProtobufInputUUID,
              std::vector<std::uint8_t>{0x0a, intensity}, 2, false});
        Run(0.05f);
    }
    // With room for two, writing 1, 2, 3 drops 1 and leaves 2, 3, oldest first. Byte 1 of each
    // command is the intensity set in the loop.
    const auto kept = watch->ReceivedInputs();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].bytes[1], 2);
    EXPECT_EQ(kept[1].bytes[1], 3);
    EXPECT_EQ(watch->InputsReceived(), 3u);
}
