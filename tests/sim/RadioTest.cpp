/*
 * Checks the radio's timing, refusals and link states from both ends of a link. RecordingCentral
 * keeps what the central is told, stamped with the virtual clock's milliseconds, and Probe keeps
 * what the peripheral is told. A test makes a radio call, advances the clock by that step's
 * latency and collects the central's events with Take, which returns those since the previous
 * Take. Expected stamps are therefore running sums of the latencies, and changing a latency or an
 * Advance shifts the ones after it.
 */
#include "sim/radio/Radio.h"

#include <gtest/gtest.h>

#include <memory>

#include "RecordingCentral.h"
#include "engine/core/VirtualClock.h"

using namespace std::chrono_literals;

using namespace Kavu::Sim;

namespace {

const std::string kAddress = "AA:00:00:00:00:01";
const std::string kService = "0000fff0-0000-1000-8000-00805f9b34fb";
const std::string kNotify = "0000fff1-0000-1000-8000-00805f9b34fb";
const std::string kWrite = "0000fff2-0000-1000-8000-00805f9b34fb";

// Latencies that differ from one another, so each step shows which one it took.
RadioLatency Distinct() {
    // The Advance calls in the tests are matched to these values by hand. The give-up and
    // supervision times are far longer than the rest, so ordinary steps finish well before either
    // can interfere.
    return {.stackStartup = 1'000us,
            .firstAdvertisement = 2'000us,
            .advertisingInterval = 50'000us,
            .connect = 3'000us,
            .connectGiveUp = 900'000us,
            .serviceDiscovery = 5'000us,
            .mtuExchange = 7'000us,
            .subscribe = 11'000us,
            .write = 13'000us,
            .read = 17'000us,
            .notification = 19'000us,
            .disconnect = 23'000us,
            .supervisionTimeout = 400'000us};
}

// A peripheral that keeps its link and what it was told.
class Probe : public Peripheral {
public:
    // Each characteristic has a single property, which the refusal test relies on: fff1 can just
    // notify, fff2 can just be written without response. UUIDs are given in short form here, while
    // the central's events carry the full 128-bit form; calls may use either.
    explicit Probe(bool answers = true)
        : Peripheral({.address = kAddress,
                      .name = "Probe",
                      .advertisedServices = {"fff0"},
                      .services = {{"fff0",
                                    {{"fff1", GattCharacteristic::Notify},
                                     {"fff2", GattCharacteristic::WriteWithoutResponse}}}},
                      .maxMtu = 100,
                      .answersConnections = answers}) {}

    // Holds the latest link and is overwritten on every connection, so a test that needs an
    // earlier handle must copy it first.
    PeripheralLink link;
    std::vector<std::string> heard;

protected:
    void OnConnected(const PeripheralLink& l) override {
        link = l;
        heard.push_back("connected");
    }
    void OnDisconnected(const PeripheralLink&) override { heard.push_back("disconnected"); }
    void OnSubscriptionChanged(const PeripheralLink&, const std::string&, bool enabled) override {
        heard.push_back(enabled ? "subscribed" : "unsubscribed");
    }
    // Keeps the size alone: three bytes become "write 3".
    void OnWrite(const PeripheralLink&, const std::string&, std::vector<std::uint8_t> value) override {
        heard.push_back("write " + std::to_string(value.size()));
    }
};

}  // namespace

class RadioTest : public ::testing::Test {
protected:
    VirtualClock clock;
    std::shared_ptr<Radio> radio = Radio::Create(clock, Distinct());
    std::shared_ptr<RecordingCentral> central = std::make_shared<RecordingCentral>(clock);
    std::shared_ptr<Probe> probe = std::make_shared<Probe>();

    void SetUp() override {
        radio->SetCentral(central);
        radio->Add(probe);
    }

    // Leaves a connected, subscribed link with the MTU still at its default and the clock at 3 +
    // 11 = 14 ms. Take drops the events so far, so tests that begin here see just their own, with
    // stamps counted from 14.
    void Subscribe() {
        radio->Connect(kAddress);
        clock.Advance(3ms);
        radio->SetNotifications(kAddress, "fff0", "fff1", true);
        clock.Advance(11ms);
        central->Take();
    }
};

TEST_F(RadioTest, EachStepTakesItsOwnLatency) {
    // The upper-case filter must match the "fff0" that the probe advertises.
    radio->StartScan({"FFF0"});
    EXPECT_TRUE(radio->IsScanning());
    // Covers two advertisements, at 2 ms and at 2 + 50 = 52 ms.
    clock.Advance(52ms);
    radio->StopScan();
    EXPECT_FALSE(radio->IsScanning());
    ASSERT_TRUE(radio->Connect(kAddress));
    clock.Advance(3ms);
    // These four requests are all made at 55 ms and do not queue: each counts its latency from
    // there, giving 60, 62, 66 and 68.
    ASSERT_TRUE(radio->DiscoverServices(kAddress));
    ASSERT_TRUE(radio->RequestMtu(kAddress, 512));
    ASSERT_TRUE(radio->SetNotifications(kAddress, "fff0", "fff1", true));
    ASSERT_TRUE(radio->Write(kAddress, "fff0", "fff2", {1, 2, 3}, false));
    clock.Advance(20ms);
    // Sent at 75 ms, once the subscription is in force, and delivered at 75 + 19 = 94. The
    // disconnect requested then completes at 117.
    EXPECT_TRUE(probe->link.Notify("fff1", std::vector<std::uint8_t>{9}));
    clock.Advance(19ms);
    ASSERT_TRUE(radio->Disconnect(kAddress));
    clock.Advance(23ms);
    EXPECT_EQ(central->Take(), (std::vector<std::string>{
                                   "2 advertisement " + kAddress,
                                   "52 advertisement " + kAddress,
                                   "55 connected " + kAddress,
                                   "60 services " + kAddress + " 3",
                                   // The probe agrees to 100 at most.
                                   "62 mtu " + kAddress + " 100",
                                   "66 notifying " + kAddress + " " + kNotify + " on",
                                   "68 written " + kAddress + " " + kWrite,
                                   "94 value " + kAddress + " " + kNotify + " CQ==",
                                   "117 disconnected " + kAddress + " requested",
                               }));
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"connected", "subscribed", "write 3", "disconnected"}));
}

TEST_F(RadioTest, ValuesAreCutToTheMtuLessTheAttHeader) {
    Subscribe();
    const std::vector<std::uint8_t> large(200, 0x41);
    // Sent before any MTU exchange, so the default of 23 leaves 23 - 3 = 20 of the 200 bytes.
    // After the exchange, 100 - 3 = 97 get through.
    probe->link.Notify(kNotify, large);
    clock.Advance(19ms);
    EXPECT_EQ(radio->MtuOf(kAddress), Radio::kDefaultMtu);
    radio->RequestMtu(kAddress, 512);
    clock.Advance(7ms);
    EXPECT_EQ(radio->MtuOf(kAddress), 100);
    probe->link.Notify(kNotify, large);
    clock.Advance(19ms);
    const auto events = central->Take();
    // The middle event is the MTU report at 33 + 7 = 40 ms; the second value follows at 40 + 19 =
    // 59.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], "33 value " + kAddress + " " + kNotify + " " +
                             Kavu::Util::Base64::Encode(std::vector<std::uint8_t>(20, 0x41)));
    EXPECT_EQ(events[2], "59 value " + kAddress + " " + kNotify + " " +
                             Kavu::Util::Base64::Encode(std::vector<std::uint8_t>(97, 0x41)));
}

TEST_F(RadioTest, NotificationsNeedASubscriptionAndALiveLink) {
    radio->Connect(kAddress);
    clock.Advance(3ms);
    // Connected but not yet subscribed, so the notification is refused.
    EXPECT_FALSE(probe->link.Notify(kNotify, std::vector<std::uint8_t>{1}));
    radio->SetNotifications(kAddress, kService, kNotify, true);
    clock.Advance(11ms);
    // Copied because the reconnection below replaces probe->link.
    const PeripheralLink first = probe->link;
    radio->Disconnect(kAddress);
    clock.Advance(23ms);
    radio->Connect(kAddress);
    clock.Advance(3ms);
    // Subscribing again on the new link leaves the stale handle as the one reason for the refusal
    // below.
    radio->SetNotifications(kAddress, kService, kNotify, true);
    clock.Advance(11ms);
    // A handle of the earlier link does nothing on the new one.
    EXPECT_FALSE(first.Notify(kNotify, std::vector<std::uint8_t>{1}));
    EXPECT_TRUE(probe->link.Notify(kNotify, std::vector<std::uint8_t>{1}));
}

TEST_F(RadioTest, RefusesWhatThePlatformRefusesAtOnce) {
    // With no link there is nothing to discover or to disconnect.
    EXPECT_FALSE(radio->DiscoverServices(kAddress));
    EXPECT_FALSE(radio->Disconnect(kAddress));
    ASSERT_TRUE(radio->Connect(kAddress));
    // While the first attempt is pending, a second one is refused, and so is an MTU request, which
    // needs an established link.
    EXPECT_FALSE(radio->Connect(kAddress));
    EXPECT_FALSE(radio->RequestMtu(kAddress, 512));
    clock.Advance(3ms);
    // From here the link is up, and the refusals come from the characteristics: no notify on fff2,
    // no write on fff1, no write with response on fff2, no read on fff1, and finally an unknown
    // service.
    EXPECT_FALSE(radio->SetNotifications(kAddress, kService, kWrite, true));
    EXPECT_FALSE(radio->Write(kAddress, kService, kNotify, {1}, false));
    EXPECT_FALSE(radio->Write(kAddress, kService, kWrite, {1}, true));
    EXPECT_FALSE(radio->Read(kAddress, kService, kNotify));
    EXPECT_FALSE(radio->SetNotifications(kAddress, "fff9", kNotify, true));
}

TEST_F(RadioTest, ALostLinkSwallowsEverythingUntilTheSupervisionTimeout) {
    Subscribe();
    probe->link.Lose();
    // The two ends learn of the loss at different times: the peripheral within this millisecond,
    // the central when the 400 ms supervision timeout ends at 414.
    clock.Advance(1ms);
    EXPECT_EQ(probe->heard.back(), "disconnected");
    EXPECT_EQ(radio->StateOf(kAddress), LinkState::Lost);
    // The central does not know yet: its calls succeed and nothing answers.
    EXPECT_TRUE(radio->Write(kAddress, kService, kWrite, {1}, false));
    EXPECT_TRUE(radio->RequestMtu(kAddress, 185));
    radio->StartScan({});
    // Stops at 413 ms, one short of the timeout, to show that neither the calls nor the scan have
    // produced an event.
    clock.Advance(398ms);
    EXPECT_EQ(central->Take(), std::vector<std::string>{});
    clock.Advance(1ms);
    EXPECT_EQ(central->Take(), std::vector<std::string>{"414 disconnected " + kAddress + " link loss"});
    // Back in range, the device advertises again.
    clock.Advance(50ms);
    // Advertising resumes with the timeout at 414, so one falls at 416 and the next would be at
    // 466, past the end of this window at 464.
    EXPECT_EQ(central->Take().size(), 1u);
}

TEST_F(RadioTest, SwitchingADeviceOffLosesItsLink) {
    Subscribe();
    // Removal takes the same path as a lost link: the central hears nothing until 14 + 400 = 414
    // ms, and the reason given is link loss.
    radio->Remove(kAddress);
    clock.Advance(400ms);
    EXPECT_EQ(central->Take(), std::vector<std::string>{"414 disconnected " + kAddress + " link loss"});
    EXPECT_TRUE(radio->Devices().empty());
    // Switched on again; a second device at the same address is refused.
    EXPECT_NO_THROW(radio->Add(std::make_shared<Probe>()));
    EXPECT_THROW(radio->Add(std::make_shared<Probe>()), std::invalid_argument);
}

TEST_F(RadioTest, AConnectionThatIsNeverAnsweredGivesUp) {
    radio->Remove(kAddress);
    clock.Advance(1ms);
    // Connecting to an address with no device is accepted; the failure arrives as an event after
    // 900 ms, here at 1 + 900 = 901.
    ASSERT_TRUE(radio->Connect(kAddress));
    clock.Advance(899ms);
    EXPECT_EQ(central->Take(), std::vector<std::string>{});
    clock.Advance(1ms);
    EXPECT_EQ(central->Take(), std::vector<std::string>{"901 disconnected " + kAddress + " connect failed"});
    // A disconnect while connecting ends the attempt instead.
    ASSERT_TRUE(radio->Connect(kAddress));
    clock.Advance(10ms);
    ASSERT_TRUE(radio->Disconnect(kAddress));
    // The disconnect asked for at 911 ms is reported at 934. Running on to 1811 passes 1801, when
    // the abandoned attempt would have given up, so a leftover timer would show as a second event.
    clock.Advance(900ms);
    EXPECT_EQ(central->Take(), std::vector<std::string>{"934 disconnected " + kAddress + " requested"});
}

TEST_F(RadioTest, APeripheralThatHangsUpIsReportedAfterTheDisconnectLatency) {
    Subscribe();
    probe->link.Disconnect();
    // Stops at 36 ms, one before the report is due at 14 + 23 = 37. The peripheral already counts
    // as disconnected, but the address stays taken until the central has been told.
    clock.Advance(22ms);
    EXPECT_EQ(probe->heard.back(), "disconnected");
    EXPECT_EQ(central->Take(), std::vector<std::string>{});
    EXPECT_FALSE(radio->Connect(kAddress)) << "still disconnecting";
    clock.Advance(1ms);
    EXPECT_EQ(central->Take(), std::vector<std::string>{"37 disconnected " + kAddress + " by peripheral"});
    EXPECT_TRUE(radio->Connect(kAddress));
}
