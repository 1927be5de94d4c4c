/*
 * Records a plugin session to a file, plays it back into the same receiver and compares the two.
 * The recorder is attached while a scan, a connection, a write and a disconnect run, then detached
 * before the file is loaded. A player then posts the loaded entries while the engine runs frames,
 * and each delivery must match its entry in text, order and time since the start of the replay.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "PluginFixture.h"
#include "sim/devices/SimulatedWatch.h"
#include "sim/scenario/SessionLog.h"
#include "sim/scenario/SessionPlayer.h"
#include "sim/scenario/SessionRecorder.h"

using namespace Kavu::Sim;
using Kavu::GattServices;

TEST_F(PluginFixture, ASessionRecordedToAFileReplaysTheSameMessagesAtTheirTimes) {
    const std::string address = "D4:6A:91:4C:00:01";
    radio->Add(std::make_shared<SimulatedWatch>(clock, WatchConfig{.address = address}));
    const auto file = std::filesystem::path(::testing::TempDir()) / "recorded-session.txt";
    auto recorder = std::make_shared<SessionRecorder>(clock, file);
    plugin->SetRecorder(recorder);

    Initialize();
    Call("androidBluetoothScanForPeripheralsWithServices",
         {GattServices::InteractionServiceUUID, false, 255});
    Run(0.3f);
    Call("androidBluetoothStopScan");
    ConnectAndSubscribe(address);
    Run(0.5f);
    Call("androidWriteCharacteristic",
         {address, GattServices::ProtobufServiceUUID, GattServices::ProtobufInputUUID,
          std::vector<std::uint8_t>{0x0a, 0x00}, 2, false});
    Call("androidBluetoothDisconnectPeripheral", {address});
    Run(0.2f);
    // Detached before the file is read, so that nothing the plugin says later can lengthen the
    // recording. The local pointer keeps the recorder itself alive for the checks below.
    plugin->SetRecorder(nullptr);

    const std::vector<SessionEntry> recorded = SessionLog::Load(file);
    // The recorder has not been destroyed yet, so its lines must have reached the file without
    // waiting for that.
    EXPECT_EQ(recorded.size(), recorder->Count()) << "written as it came";
    EXPECT_TRUE(recorder->Entries().empty()) << "a recording to a file keeps nothing in memory";
    ASSERT_GT(recorded.size(), 30u);
    EXPECT_EQ(recorded.back().message, "DisconnectedPeripheral~" + address);
    EXPECT_EQ(receiver.Texts().size(), recorded.size());

    // Emptied so that delivery i of the replay lines up with recorded entry i.
    receiver.deliveries.clear();
    SessionPlayer player(clock, recorded);
    const std::chrono::microseconds start = clock.Now();
    player.Start();
    ASSERT_TRUE(engine.RunUntil([&] { return player.IsFinished(); }, 5.0f));
    EXPECT_EQ(player.Posted(), recorded.size());
    // The player is finished once its messages are posted; this gives the last ones a few more
    // frames to be delivered.
    Run(0.05f);
    ASSERT_EQ(receiver.deliveries.size(), recorded.size());
    for (std::size_t i = 0; i < recorded.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(receiver.deliveries[i].text, recorded[i].message);
        // Delivered at the first frame after its time.
        const std::chrono::microseconds late =
            receiver.deliveries[i].at - start - std::chrono::milliseconds{recorded[i].milliseconds};
        // A message stamped 140 ms and delivered 150 ms after the start is 10'000 us late. A
        // negative value would mean it came too early.
        EXPECT_GE(late, std::chrono::microseconds::zero());
        EXPECT_LE(late, Engine::kDefaultFrameInterval);
    }
}
