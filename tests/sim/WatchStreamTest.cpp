/*
 * Runs the plugin against a simulated watch fed by a scenario or a recording, and checks what
 * reaches the receiver and when. A source is handed to the watch, the watch joins the radio, and
 * the fixture then initializes the plugin, connects and subscribes. From there the watch sends on
 * ticks 20 ms apart, and the messages are decoded back into updates or raw payloads. Expected
 * times are stream times, which begin with the first tick and not with the test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PluginFixture.h"
#include "sim/devices/SimulatedWatch.h"
#include "sim/scenario/RecordingSource.h"
#include "sim/scenario/ScenarioSource.h"
#include "sim/scenario/SessionRecorder.h"

using namespace std::chrono_literals;

using namespace Kavu::Sim;

namespace {

const std::string kWatch = "D4:6A:91:4C:00:01";
// Turns an update's index into its stream time: number 25 belongs to 500'000 us.
constexpr std::chrono::microseconds kTick = 20'000us;

}  // namespace

class WatchStreamTest : public PluginFixture {
protected:
    std::shared_ptr<SimulatedWatch> AddWatch(std::shared_ptr<UpdateSource> source) {
        auto watch =
            std::make_shared<SimulatedWatch>(clock, WatchConfig{.address = kWatch}, std::move(source));
        radio->Add(watch);
        return watch;
    }

    // Every Update the receiver got, the k-th sent at stream time k ticks.
    std::vector<Kavu::Proto::Update> StreamFor(float seconds) {
        Initialize();
        ConnectAndSubscribe(kWatch);
        Run(seconds);
        // Decodes all texts gathered so far and not just those of the last Run, so index 0 is the
        // first update even if it arrived while subscribing.
        return Updates(receiver.Texts());
    }
};

TEST_F(WatchStreamTest, ScenarioEventsTravelInTheUpdateOfTheirTick) {
    // The sway is set to zero so that gravity follows the scripted turn alone and can be compared
    // to a hundredth of a degree.
    AddWatch(std::make_shared<ScenarioSource>(Scenario::Parse("0 clench\n"
                                                              "0.5 tap\n"
                                                              "1.5 touch 225 230\n"
                                                              "2.0 rotary -2\n"
                                                              "2.01 button 3\n"
                                                              "3.0 turn 90 0.5\n"
                                                              "4.0 disconnect\n"),
                                              MotionConfig{.swayDegrees = 0.0f}));
    const auto updates = StreamFor(4.5f);
    // 4'000'000 us are 200 ticks, so at least 201 updates are needed for the one at 4.0 s to
    // exist. The gravity checks below also rely on these indices.
    ASSERT_GT(updates.size(), 4'000'000us / kTick);

    // What each event became, by the time of the Update that carried it.
    std::vector<std::pair<std::chrono::microseconds, std::string>> seen;
    // Within one update the events are noted by type, in the order of these loops, not in script
    // order. Expected rows that share a time have to follow the same order.
    for (std::size_t k = 0; k < updates.size(); ++k) {
        const Kavu::Proto::Update& u = updates[k];
        const std::chrono::microseconds at = static_cast<long>(k) * kTick;
        // Whatever is not a TAP is noted as a clench, so a script with a further gesture needs a
        // case of its own here.
        for (const Kavu::Proto::Gesture& g : u.gestures())
            seen.push_back({at, g.type() == Kavu::Proto::Gesture::TAP ? "tap" : "clench"});
        for (const Kavu::Proto::TouchEvent& t : u.touchevents()) {
            ASSERT_EQ(t.coords_size(), 1);
            seen.push_back({at, (t.eventtype() == Kavu::Proto::TouchEvent::BEGIN ? "begin " : "end ") +
                                    std::to_string(static_cast<int>(t.coords(0).x())) + " " +
                                    std::to_string(static_cast<int>(t.coords(0).y()))});
        }
        for (const Kavu::Proto::RotaryEvent& r : u.rotaryevents())
            seen.push_back({at, "rotary " + std::to_string(r.step())});
        for (const Kavu::Proto::ButtonEvent& b : u.buttonevents())
            seen.push_back({at, "button " + std::to_string(b.id())});
        for (int s : u.signals()) seen.push_back({at, "signal " + std::to_string(s)});
    }
    // The touch names no hold, so it lifts 0.1 s later, in update 80. The button at 2.01 s falls
    // between updates 100 and 101 and goes with 101. The turn has no row, as it shows only in the
    // sensor frames.
    const std::vector<std::pair<std::chrono::microseconds, std::string>> expected = {
        {0us, "clench"},
        {500'000us, "tap"},
        {1'500'000us, "begin 225 230"},
        {1'600'000us, "end 225 230"},
        {2'000'000us, "rotary -2"},
        // Between two ticks: sent with the next one.
        {2'020'000us, "button 3"},
        {4'000'000us, "signal 1"},
    };
    EXPECT_EQ(seen, expected);

    // The wrist turn rolls gravity from the face's normal to 12 o'clock.
    auto gravity = [&](std::chrono::microseconds at) {
        // The angle is 0 when gravity lies along z and 90 when it lies along y.
        const Kavu::Proto::Vec3& g = updates.at(static_cast<std::size_t>(at / kTick)).sensorframes(0).grav();
        return std::atan2(g.y(), g.z()) * 180.0 / 3.14159265;
    };
    EXPECT_NEAR(gravity(2'900'000us), 0.0, 0.01);
    // The turn starts at 3.0 s and takes 0.5 s, so it is complete by 3.6 s; the check at 2.9 s
    // lies before it.
    EXPECT_NEAR(gravity(3'600'000us), 90.0, 0.01);
}

TEST_F(WatchStreamTest, WhatFallsWhileNobodyListensIsLost) {
    auto watch = AddWatch(std::make_shared<ScenarioSource>(Scenario::Parse("0.5 tap\n1.5 clench\n")));
    Initialize();
    ConnectAndSubscribe(kWatch);
    Call("androidBluetoothDisconnectPeripheral", {kWatch});
    // Stream time runs on without a subscriber. The tap at 0.5 s falls into this gap, and the
    // clench at 1.5 s comes after the second connection. Had the stream restarted on reconnecting,
    // the tap would arrive in the last second instead.
    Run(0.8f);
    ConnectAndSubscribe(kWatch);
    Run(1.0f);
    std::vector<int> gestures;
    for (const Kavu::Proto::Update& u : Updates(receiver.Texts()))
        for (const Kavu::Proto::Gesture& g : u.gestures()) gestures.push_back(g.type());
    EXPECT_EQ(gestures, std::vector<int>{Kavu::Proto::Gesture::CLENCH});
}

TEST_F(WatchStreamTest, ScenarioLinkLossAndHangUpEndTheLinkFromTheWatch) {
    const struct {
        const char* script;
        // Seconds from the scripted event to the plugin's message. A hang-up is told almost at
        // once, while a lost link shows only after a long silence.
        float reportedAfter;
    } cases[] = {{"0.2 linkloss", 5.0f}, {"0.2 hangup", 0.025f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        auto watch = AddWatch(std::make_shared<ScenarioSource>(Scenario::Parse(c.script)));
        Initialize();
        ConnectAndSubscribe(kWatch);
        // The two runs bracket the report. This one, 0.141 s for the hang-up and 5.116 s for the
        // link loss, must end before the message; the 0.1 s that follow must contain it exactly
        // once.
        auto texts = Run(0.15f + c.reportedAfter - 0.034f);
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "DisconnectedPeripheral~" + kWatch), 0);
        const auto more = Run(0.1f);
        EXPECT_EQ(std::count(more.begin(), more.end(), "DisconnectedPeripheral~" + kWatch), 1);
        // The first tick is at stream time 0, the last one that went out at 0.2 s.
        EXPECT_EQ(watch->NotificationsSent(), 11);
        // Both cases use the same address, so the old watch and its messages have to go before the
        // next pass adds its own.
        radio->Remove(kWatch);
        receiver.deliveries.clear();
    }
}

TEST_F(WatchStreamTest, ARecordingIsPlayedPayloadForPayload) {
    UpdateRecording recording;
    Kavu::Proto::Update tap, clench;
    tap.add_gestures()->set_type(Kavu::Proto::Gesture::TAP);
    clench.add_gestures()->set_type(Kavu::Proto::Gesture::CLENCH);
    // Two entries share 100 ms and must go out as two notifications, not merged into one. The
    // bytes 0x0a 0xff are no complete protobuf message, which shows that payloads are passed on
    // without being parsed.
    recording.Add(0us, tap)
        .Add(100'000us, clench)
        .Add(100'000us, std::vector<std::uint8_t>{0x0a, 0xff})
        .Add(250'000us, tap);
    // Made without a file, this recorder keeps its entries in memory, where the test reads them
    // with their stamps.
    auto recorder = std::make_shared<SessionRecorder>(clock);
    plugin->SetRecorder(recorder);
    AddWatch(std::make_shared<RecordingSource>(recording));
    Initialize();
    ConnectAndSubscribe(kWatch);
    Run(1.0f);

    std::vector<std::int64_t> times;
    std::vector<std::vector<std::uint8_t>> payloads;
    for (const SessionEntry& entry : recorder->Entries()) {
        if (!entry.message.starts_with("DidUpdateValueForCharacteristic~")) continue;
        // The stamps include the time taken to connect, so the checks below use differences from
        // the first payload, which was recorded at 0.
        times.push_back(entry.milliseconds);
        payloads.push_back(Payloads({entry.message}).at(0));
    }
    // Stops here on a mismatch, because the lines below index up to the fourth payload.
    ASSERT_EQ(payloads.size(), 4u);
    for (std::size_t i = 0; i < payloads.size(); ++i) EXPECT_EQ(payloads[i], recording.Entries()[i].bytes);
    // 250 ms lies between two ticks: it goes with the one at 260 ms.
    EXPECT_EQ(times[1] - times[0], 100);
    EXPECT_EQ(times[2] - times[0], 100);
    EXPECT_EQ(times[3] - times[0], 260);
}
