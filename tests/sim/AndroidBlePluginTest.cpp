/*
 * Drives the simulated Android Bluetooth plugin through calls made by method name and checks the
 * tilde-separated texts it sends back. A test makes a call, lets simulated time pass with Run and
 * compares the texts that arrived in that span. The simulated watch at the other end is asked as
 * well, so that its link state and the inputs it received confirm what the texts say. Most tests
 * initialise the plugin first and then connect; those that leave a step out pin the error or the
 * silence that follows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "PluginFixture.h"
#include "sim/devices/DecoyDevice.h"
#include "sim/devices/SimulatedWatch.h"
#include "sim/scenario/SessionRecorder.h"
#include "util/Uuid.h"

using namespace Kavu::Sim;
using Kavu::GattServices;

namespace {

const std::string kWatch = "D4:6A:91:4C:00:01";
const std::string kOtherWatch = "D4:6A:91:4C:00:02";
const std::string kDecoy = "D4:6A:91:4C:0D:01";
const std::string kHeadphones = "5A:01:33:9C:E2:07";

// References: the identifiers are initialised in another translation unit.
const std::string& kOutput = GattServices::ProtobufOutputUUID;
const std::string& kInput = GattServices::ProtobufInputUUID;
const std::string& kService = GattServices::ProtobufServiceUUID;

// A device that advertises something else than the interaction service.
class Headphones : public Peripheral {
public:
    Headphones()
        : Peripheral({.address = kHeadphones,
                      .name = "Headphones",
                      .advertisedServices = {"110b"},
                      .services = {{"110b", {}}}}) {}
};

// Matches by prefix, so a test names only the leading fields it cares about: a count for the
// headphones' address and name ignores the signal strength and the record behind them.
int Count(const std::vector<std::string>& texts, std::string_view prefix) {
    return static_cast<int>(std::count_if(texts.begin(), texts.end(),
                                          [&](const std::string& text) { return text.starts_with(prefix); }));
}

}  // namespace

// Each test begins with one watch on the radio and the plugin not yet initialised, so that the
// tests about start-up can see the first answer themselves.
class AndroidBlePluginTest : public PluginFixture {
protected:
    std::shared_ptr<SimulatedWatch> watch =
        std::make_shared<SimulatedWatch>(clock, WatchConfig{.name = "Kavu Watch", .address = kWatch});

    void SetUp() override {
        // A fatal failure in SetUp keeps googletest from running the test body, which would
        // otherwise call through a null instance.
        ASSERT_NE(java, nullptr);
        radio->Add(watch);
    }
};

TEST_F(AndroidBlePluginTest, InitializeAnswersOnceTheStackIsUp) {
    Call("androidBluetoothInitialize", {true, false});
    // The answer never comes from inside the call: it needs simulated time to move on.
    EXPECT_TRUE(receiver.deliveries.empty());
    EXPECT_EQ(Run(0.1f), std::vector<std::string>{"Initialized"});
    // A second initialisation is answered again.
    Call("androidBluetoothInitialize", {true, false});
    EXPECT_EQ(Run(0.1f), std::vector<std::string>{"Initialized"});
}

TEST_F(AndroidBlePluginTest, InitializeWithBluetoothOffReportsAnError) {
    Call("androidBluetoothEnable", {false});
    Call("androidBluetoothInitialize", {true, false});
    EXPECT_EQ(Run(0.1f), std::vector<std::string>{"Error~Bluetooth is turned off"});
    // The scan after the failed start gets neither results nor a second error, although the watch
    // is on the radio.
    Call("androidBluetoothScanForPeripheralsWithServices", {std::string(), false, 255});
    EXPECT_TRUE(Run(0.5f).empty());
}

TEST_F(AndroidBlePluginTest, ScanReportsEveryAdvertisementOfTheFilteredServices) {
    radio->Add(std::make_shared<SimulatedWatch>(
        clock, WatchConfig{.name = "Other Watch", .address = kOtherWatch, .nameOnlyInAdvertisement = true}));
    // The decoy passes the filter like the two watches; the headphones, which advertise another
    // service, must not appear until the filter is dropped.
    radio->Add(std::make_shared<DecoyDevice>(clock, DecoyConfig{.address = kDecoy}));
    radio->Add(std::make_shared<Headphones>());
    Initialize();

    Call("androidBluetoothScanForPeripheralsWithServices",
         {GattServices::InteractionServiceUUID, false, 255});
    const auto texts = Run(0.2f);
    // Two advertising intervals: each matching device twice, in the order they were switched on.
    ASSERT_EQ(texts.size(), 6u);
    const std::vector<std::string> addresses = {kWatch, kOtherWatch, kDecoy};
    // The order repeats in each interval: texts 0 and 3 belong to the first watch, 1 and 4 to the
    // other, 2 and 5 to the decoy. The fields are the kind, address, name, signal strength and the
    // record in Base64.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto fields = Split(texts[i]);
        ASSERT_EQ(fields.size(), 5u) << texts[i];
        EXPECT_EQ(fields[0], "DiscoveredPeripheral");
        EXPECT_EQ(fields[1], addresses[i % 3]);
    }
    EXPECT_EQ(Split(texts[0])[2], "Kavu Watch");
    EXPECT_EQ(Split(texts[0])[3], "-58");
    // The second watch's name travels only in its scan record.
    const auto other = Split(texts[1]);
    EXPECT_EQ(other[2], "");
    const auto record = Kavu::Util::Base64::Decode(other[4]).value();
    const std::string recordText(record.begin(), record.end());
    EXPECT_NE(recordText.find("Other Watch"), std::string::npos);

    Call("androidBluetoothStopScan");
    EXPECT_TRUE(Run(0.5f).empty());

    // Without a filter every advertising device is reported.
    Call("androidBluetoothScanForPeripheralsWithServices", {std::string(), false, 255});
    const auto all = Run(0.1f);
    EXPECT_EQ(Count(all, "DiscoveredPeripheral~" + kHeadphones + "~Headphones~"), 1);
    // 0.1 seconds hold one interval: two watches, the decoy and the headphones.
    EXPECT_EQ(all.size(), 4u);
}

TEST_F(AndroidBlePluginTest, RssiOnlyScanLeavesTheRecordOut) {
    Initialize();
    Call("androidBluetoothScanForPeripheralsWithServices", {std::string(), true, 255});
    // The record's field stays but is empty, hence the separator at the end.
    EXPECT_EQ(Run(0.1f), std::vector<std::string>{"DiscoveredPeripheral~" + kWatch + "~Kavu Watch~-58~"});
}

TEST_F(AndroidBlePluginTest, ConnectDiscoversTheTableInFullLowerCaseForm) {
    Initialize();
    const auto texts = ConnectAndSubscribe(kWatch);
    const std::string gap = "00001800-0000-1000-8000-00805f9b34fb";
    const std::string gatt = "00001801-0000-1000-8000-00805f9b34fb";
    // The order is part of the check: each service is followed by its own characteristics, and the
    // answers about the MTU and the subscription come after the whole table.
    const std::vector<std::string> expected = {
        "ConnectedPeripheral~" + kWatch,
        "DiscoveredService~" + kWatch + "~" + gap,
        "DiscoveredCharacteristic~" + kWatch + "~" + gap + "~00002a00-0000-1000-8000-00805f9b34fb",
        "DiscoveredCharacteristic~" + kWatch + "~" + gap + "~00002a01-0000-1000-8000-00805f9b34fb",
        "DiscoveredService~" + kWatch + "~" + gatt,
        "DiscoveredCharacteristic~" + kWatch + "~" + gatt + "~00002a05-0000-1000-8000-00805f9b34fb",
        "DiscoveredService~" + kWatch + "~" + kService,
        "DiscoveredCharacteristic~" + kWatch + "~" + kService + "~" + kOutput,
        "DiscoveredCharacteristic~" + kWatch + "~" + kService + "~" + kInput,
        "MtuChanged~" + kWatch + "~512",
        "DidUpdateNotificationStateForCharacteristic~" + kWatch + "~" + kOutput,
    };
    // Notifications begin while the helper still runs, so the list is compared as a prefix and the
    // rest must be value updates. The size check also keeps the iterator range below inside the
    // vector.
    ASSERT_GT(texts.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + expected.size()), expected);
    for (std::size_t i = expected.size(); i < texts.size(); ++i)
        EXPECT_TRUE(texts[i].starts_with("DidUpdateValueForCharacteristic~" + kWatch + "~" + kOutput + "~"));
    EXPECT_TRUE(watch->IsStreaming());
}

TEST_F(AndroidBlePluginTest, MtuIsAnsweredAlsoWhenItStaysOrIsCapped) {
    Initialize();
    Call("androidBluetoothConnectToPeripheral", {kWatch});
    Run(0.3f);
    // The cases share one link, so their order matters. The first asks for 23, which a fresh link
    // has already, and is still answered; the last two are clamped to the range 23 to 517.
    const struct {
        int requested;
        std::string answer;
    } cases[] = {{23, "23"}, {185, "185"}, {1000, "517"}, {10, "23"}};
    for (const auto& c : cases) {
        Call("androidBluetoothRequestMtu", {kWatch, c.requested});
        EXPECT_EQ(Run(0.1f), std::vector<std::string>{"MtuChanged~" + kWatch + "~" + c.answer})
            << c.requested;
    }
}

TEST_F(AndroidBlePluginTest, CharacteristicsGivenInUpperOrShortFormAreAnsweredInKeyForm) {
    Initialize();
    Call("androidBluetoothConnectToPeripheral", {kWatch});
    Run(0.3f);
    std::string upper = kOutput;
    // The lambda takes an unsigned char because toupper is undefined for negative values, which a
    // plain char may hold.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    Call("androidSubscribeCharacteristic", {kWatch, kService, upper});
    // The subscription's answer has to precede the first notification. at() throws if nothing
    // came, where an index would read past the end.
    EXPECT_EQ(Run(0.05f).at(0), "DidUpdateNotificationStateForCharacteristic~" + kWatch + "~" + kOutput);
    Call("androidReadCharacteristic", {kWatch, std::string("1800"), std::string("2A00")});
    const auto texts = Run(0.1f);
    const std::string name = "DidUpdateValueForCharacteristic~" + kWatch +
                             "~00002a00-0000-1000-8000-00805f9b34fb~" +
                             Kavu::Util::Base64::Encode(
                                 std::vector<std::uint8_t>{'K', 'a', 'v', 'u', ' ', 'W', 'a', 't', 'c', 'h'});
    // Counted rather than compared with the whole list, since the subscription above is live and
    // its notifications arrive in between.
    EXPECT_EQ(Count(texts, name), 1);
}

TEST_F(AndroidBlePluginTest, NotificationsCome50TimesASecondAndCarryUpdates) {
    auto recorder = std::make_shared<SessionRecorder>(clock);
    // Set before the connection, so that the recording includes the first notification. The
    // entries carry milliseconds, which the texts do not.
    plugin->SetRecorder(recorder);
    Initialize();
    ConnectAndSubscribe(kWatch);
    Run(2.0f);

    std::vector<std::int64_t> times;
    for (const SessionEntry& entry : recorder->Entries())
        if (entry.message.starts_with("DidUpdateValueForCharacteristic~"))
            times.push_back(entry.milliseconds);
    // Two seconds at 20 ms apart give about 100; those sent while subscribing push the count past
    // it.
    ASSERT_GT(times.size(), 100u);
    // The gap must be exact, so a notification that is late or missing shows up here with its
    // index.
    for (std::size_t i = 1; i < times.size(); ++i) EXPECT_EQ(times[i] - times[i - 1], 20) << i;

    const auto updates = Updates(receiver.Texts());
    ASSERT_FALSE(updates.empty());
    for (const Kavu::Proto::Update& update : updates) {
        ASSERT_EQ(update.sensorframes_size(), 1);
        const Kavu::Proto::SensorFrame& frame = update.sensorframes(0);
        EXPECT_TRUE(frame.has_gyro() && frame.has_acc() && frame.has_grav() && frame.has_quat());
        EXPECT_EQ(update.deltatime(), 20);
    }
    // What the watch counted as sent equals what was received and decoded: nothing was lost or
    // doubled on the way.
    EXPECT_EQ(watch->NotificationsSent(), static_cast<int>(updates.size()));
}

TEST_F(AndroidBlePluginTest, WithoutTheMtuRaisedNotificationsAreCut) {
    Initialize();
    Call("androidBluetoothConnectToPeripheral", {kWatch});
    Run(0.3f);
    Call("androidSubscribeCharacteristic", {kWatch, kService, kOutput});
    // No MTU was requested, so the link keeps the default of 23. A notification's header takes 3
    // bytes of that, which leaves 20 for the value.
    const auto payloads = Payloads(Run(0.2f));
    ASSERT_FALSE(payloads.empty());
    for (const auto& payload : payloads) EXPECT_EQ(payload.size(), 20u);
}

TEST_F(AndroidBlePluginTest, WriteWithoutResponseReachesTheWatchWithItsExactBytes) {
    Initialize();
    ConnectAndSubscribe(kWatch);
    const std::vector<std::uint8_t> vibration = {0x0a, 0x0a, 0x08, 0x01, 0x15, 0x00,
                                                 0x00, 0x00, 0x3f, 0x18, 0xf4, 0x03};
    Call("androidWriteCharacteristic", {kWatch, kService, kInput, vibration, 12, false});
    // Only `length` bytes of the array are written: the cancel is the first two bytes of this one.
    Call("androidWriteCharacteristic",
         {kWatch, kService, kInput, std::vector<std::uint8_t>{0x0a, 0x00, 0xff}, 2, false});
    const auto texts = Run(0.1f);
    // A write is reported even without a response from the watch. This text names the
    // characteristic directly, with no device address before it.
    EXPECT_EQ(Count(texts, "DidWriteCharacteristic~" + kInput), 2);

    const auto inputs = watch->ReceivedInputs();
    ASSERT_EQ(inputs.size(), 2u);
    // The raw bytes show that nothing was altered on the way, the decoded message that the watch
    // could parse them.
    EXPECT_EQ(inputs[0].bytes, vibration);
    ASSERT_TRUE(inputs[0].message.has_value());
    EXPECT_EQ(inputs[0].message->hapticevent().type(), Kavu::Proto::HapticEvent::ONESHOT);
    EXPECT_EQ(inputs[0].message->hapticevent().length(), 500);
    EXPECT_FLOAT_EQ(inputs[0].message->hapticevent().intensity(), 0.5f);
    EXPECT_EQ(inputs[1].bytes, (std::vector<std::uint8_t>{0x0a, 0x00}));
    ASSERT_TRUE(inputs[1].message.has_value());
    EXPECT_EQ(inputs[1].message->hapticevent().type(), Kavu::Proto::HapticEvent::CANCEL);
}

TEST_F(AndroidBlePluginTest, WritesToANotifyOnlyCharacteristicOrWithoutLinkGoNowhere) {
    Initialize();
    // This write comes before any link exists; the one after connecting goes to the output
    // characteristic, which takes no writes.
    Call("androidWriteCharacteristic", {kWatch, kService, kInput, std::vector<std::uint8_t>{1}, 1, false});
    ConnectAndSubscribe(kWatch);
    Call("androidWriteCharacteristic", {kWatch, kService, kOutput, std::vector<std::uint8_t>{1}, 1, false});
    EXPECT_EQ(Count(Run(0.1f), "DidWriteCharacteristic"), 0);
    // This also rules out that the first write was held back and delivered once the link came up.
    EXPECT_TRUE(watch->ReceivedInputs().empty());
}

// Declared ahead because the case holds a pointer to a function taking the fixture, while the
// fixture needs the complete case type as its parameter.
class DisconnectTest;

struct DisconnectCase {
    const char* name;
    // Ends the link once the watch streams.
    void (*end)(DisconnectTest& test);
    // The latency of the report, in seconds.
    float reportedAfter;
};

// googletest finds this by argument-dependent lookup and prints the name in place of the struct's
// raw bytes.
void PrintTo(const DisconnectCase& c, std::ostream* os) {
    *os << c.name;
}

// The lambdas of the cases stand outside the class, so they reach the protected watch and the
// plugin call through these public functions.
class DisconnectTest : public AndroidBlePluginTest, public ::testing::WithParamInterface<DisconnectCase> {
public:
    void DisconnectFromCentral() { Call("androidBluetoothDisconnectPeripheral", {kWatch}); }
    SimulatedWatch& Watch() { return *watch; }
};

TEST_P(DisconnectTest, ReportsTheDisconnectionAndStopsTheStream) {
    Initialize();
    ConnectAndSubscribe(kWatch);
    GetParam().end(*this);
    // Up to two frames before the report is due.
    const auto before = Run(std::max(0.0f, GetParam().reportedAfter - 0.034f));
    // For the 0.025 second cases the span is max(0, 0.025 - 0.034) = 0, so they go straight on to
    // the report. The link loss really waits here: 5.0 - 0.034 = 4.966 seconds without a word.
    EXPECT_EQ(Count(before, "DisconnectedPeripheral"), 0);
    // Nothing of the stream arrives once the link is gone, not even what was in flight.
    EXPECT_EQ(Count(before, "DidUpdateValueForCharacteristic"), 0);
    // Comparing the whole list demands exactly one report with no late notification beside it. For
    // the link loss, the 0.034 seconds still due fit into this 0.1.
    EXPECT_EQ(Run(0.1f), std::vector<std::string>{"DisconnectedPeripheral~" + kWatch});
    EXPECT_FALSE(watch->IsConnected());
    // A further second of silence shows that the report is not repeated.
    EXPECT_TRUE(Run(1.0f).empty());

    // The watch advertises again and can be connected once more.
    ConnectAndSubscribe(kWatch);
    EXPECT_TRUE(watch->IsStreaming());
}

// Closing from either end is reported after 25 ms, a lost link only after 5 seconds. The lambdas
// must not capture anything, or they would not convert to the plain function pointer. The last one
// makes the case's name part of the test's name, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    EitherSide, DisconnectTest,
    ::testing::Values(DisconnectCase{"Central", [](DisconnectTest& t) { t.DisconnectFromCentral(); }, 0.025f},
                      DisconnectCase{"Watch", [](DisconnectTest& t) { t.Watch().Disconnect(); }, 0.025f},
                      DisconnectCase{"LinkLoss", [](DisconnectTest& t) { t.Watch().LoseLink(); }, 5.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AndroidBlePluginTest, PauseHoldsMessagesBackUntilResumed) {
    Call("androidBluetoothPause", {true});
    Call("androidBluetoothInitialize", {true, false});
    Call("androidBluetoothScanForPeripheralsWithServices", {std::string(), false, 255});
    EXPECT_TRUE(Run(0.2f).empty());
    EXPECT_TRUE(plugin->IsPaused());
    Call("androidBluetoothStopScan");
    Call("androidBluetoothPause", {false});
    const auto texts = Run(0.1f);
    // The held answer plus two advertisements, as 0.2 seconds of scanning cover two intervals. The
    // scan was stopped before resuming, so no fresh results mix in, and the held texts keep their
    // order.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "Initialized");
    EXPECT_EQ(Count(texts, "DiscoveredPeripheral~" + kWatch), 2);
}

TEST_F(AndroidBlePluginTest, DeInitializeAnswersAndClosesLinksWithoutReports) {
    Initialize();
    ConnectAndSubscribe(kWatch);
    Call("androidBluetoothDeInitialize");
    // The single text shows that the open link went without a DisconnectedPeripheral, although the
    // watch is no longer connected.
    EXPECT_EQ(Run(0.1f), std::vector<std::string>{"DeInitialized"});
    EXPECT_FALSE(watch->IsConnected());
    Call("androidBluetoothConnectToPeripheral", {kWatch});
    EXPECT_TRUE(Run(0.5f).empty());
    // The later connect was not merely left unanswered: the radio did not start on it either.
    EXPECT_EQ(radio->StateOf(kWatch), LinkState::Idle);
}

TEST_F(AndroidBlePluginTest, TurningBluetoothOffDropsEveryLink) {
    Initialize();
    ConnectAndSubscribe(kWatch);
    Call("androidBluetoothEnable", {false});
    // Unlike de-initialising, switching Bluetooth off does report the link it drops.
    EXPECT_EQ(Run(0.1f), std::vector<std::string>{"DisconnectedPeripheral~" + kWatch});
    Call("androidBluetoothConnectToPeripheral", {kWatch});
    EXPECT_TRUE(Run(0.5f).empty());
}

TEST_F(AndroidBlePluginTest, RetrievesConnectedPeripheralsThatServeTheServices) {
    Initialize();
    Call("androidBluetoothRetrieveListOfPeripheralsWithServices", {kService});
    // The watch has this service and is on the radio, but without a connection it is not listed.
    EXPECT_TRUE(Run(0.1f).empty());
    ConnectAndSubscribe(kWatch);
    // A vertical bar separates the services, and one match is enough: the watch has no 180d but
    // does have the other. The next call asks for 180d alone and must add nothing.
    Call("androidBluetoothRetrieveListOfPeripheralsWithServices", {"180d|" + kService});
    Call("androidBluetoothRetrieveListOfPeripheralsWithServices", {std::string("180d")});
    const auto texts = Run(0.05f);
    // The first count limits both calls together to one result, the second says which device it
    // is. Notifications from the live stream are among the texts, so the list is not compared
    // whole.
    EXPECT_EQ(Count(texts, "RetrievedConnectedPeripheral"), 1);
    EXPECT_EQ(Count(texts, "RetrievedConnectedPeripheral~" + kWatch + "~Kavu Watch"), 1);
}

TEST_F(AndroidBlePluginTest, KeepsTheScanAndConnectionSettings) {
    // Bluetooth counts as enabled before any call, so the false further down comes from the call
    // itself. None of these settings needs the plugin initialised.
    EXPECT_TRUE(plugin->IsEnabled());
    Call("androidBluetoothScanMode", {2});
    Call("androidBluetoothConnectionPriority", {1});
    Call("androidBluetoothEnable", {false});
    EXPECT_EQ(plugin->ScanMode(), 2);
    EXPECT_EQ(plugin->ConnectionPriority(), 1);
    EXPECT_FALSE(plugin->IsEnabled());
    EXPECT_TRUE(Run(0.1f).empty()) << "settings are not answered";
}

TEST_F(AndroidBlePluginTest, KeepsTheSdkLogLines) {
    std::vector<std::string> seen;
    plugin->SetLogSink([&](const std::string& line) { seen.push_back(line); });
    Call("androidBluetoothLog", {std::string("[Watch] Disconnect")});
    // The braces check that a line is kept word for word and not taken as a format string.
    Call("androidBluetoothLog", {std::string("[GattScanner] {0} braces stay")});
    const std::vector<std::string> lines = {"[Watch] Disconnect", "[GattScanner] {0} braces stay"};
    EXPECT_EQ(plugin->LogLines(), lines);
    // The sink got the same lines in the same order as the plugin's own list.
    EXPECT_EQ(seen, lines);
    EXPECT_TRUE(Run(0.1f).empty()) << "log lines are not sent back";
}

TEST_F(AndroidBlePluginTest, CallsAreCheckedAsTheVirtualMachineChecksThem) {
    // In turn: an unknown method, a missing argument, an integer for a boolean, a boolean for a
    // string, and a string for a byte array.
    const struct {
        std::string method;
        std::vector<JavaValue> arguments;
    } wrong[] = {
        {"androidBluetoothFly", {}},
        {"androidBluetoothInitialize", {true}},
        {"androidBluetoothInitialize", {1, false}},
        {"androidBluetoothConnectToPeripheral", {true}},
        {"androidWriteCharacteristic", {kWatch, kService, kInput, std::string("bytes"), 5, false}},
    };
    for (const auto& c : wrong) EXPECT_THROW(Call(c.method, c.arguments), std::invalid_argument) << c.method;
    auto javaClass = JavaBridge::FindClass(kClassName);
    EXPECT_THROW(javaClass->CallStatic("getInstance", std::vector<JavaValue>{1}), std::invalid_argument);
    EXPECT_THROW(javaClass->CallStatic("newInstance", {}), std::invalid_argument);
    EXPECT_EQ(Instance(), java) << "one singleton";

    // A thread must be attached to the virtual machine before it calls.
    bool refused = false, accepted = false;
    // The refusal is caught inside the thread because an exception leaving a thread's function
    // ends the whole program. Joining before the checks makes both flags final and keeps the
    // captured references valid while the thread runs.
    std::thread([&] {
        try {
            Call("androidBluetoothStopScan");
        } catch (const std::logic_error&) {
            refused = true;
        }
        JavaBridge::AttachCurrentThread();
        Call("androidBluetoothStopScan");
        accepted = true;
    }).join();
    EXPECT_TRUE(refused);
    EXPECT_TRUE(accepted);
}

TEST_F(AndroidBlePluginTest, TheClassIsGoneOnceTheRegistrationEnds) {
    {
        // The class can be found for as long as this object lives. The inner block destroys it, so
        // the same lookup gives null right after.
        AndroidPluginRegistration other("com.example.Other", plugin);
        EXPECT_NE(JavaBridge::FindClass("com.example.Other"), nullptr);
    }
    EXPECT_EQ(JavaBridge::FindClass("com.example.Other"), nullptr);
}
