/*
 * Drives the Windows desktop BLE driver through the client's interface, against a scripted library
 * stack and on virtual time. The fixture's journal holds what the callbacks reported, and the
 * stack's call list holds what the driver asked of the library; tests compare either or both.
 * Taking one of them empties it, so a test takes it before an action to see only what follows. The
 * tests cover the queue of connections and its waits, disconnects at different moments, scan and
 * notification data, subscriptions, and the forwarding of errors and log lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sdk/client/transport/windows/BluetoothLEW32.h"
#include "tests/client/logging/LoggedLines.h"
#include "tests/client/transport/windows/WinGattFixture.h"

namespace {

constexpr const char* kOther = "D4:6A:91:4C:00:02";
constexpr const char* kThird = "D4:6A:91:4C:00:03";

class BluetoothLEW32Test : public WinGattFixture {
protected:
    // Starts the driver, lets its answer arrive, and then empties both records, so a test begins
    // with an initialised driver and no leftovers.
    void SetUp() override {
        Initialize();
        engine.Step();
        TakeJournal();
        stack->TakeCalls();
    }

    // Empties the whole call list, not only the matching part: calls with another prefix are lost
    // to later checks.
    std::vector<std::string> CallsStartingWith(const std::string& prefix) {
        std::vector<std::string> calls = stack->TakeCalls();
        std::erase_if(calls, [&](const std::string& call) { return !call.starts_with(prefix); });
        return calls;
    }
};

TEST_F(BluetoothLEW32Test, InitializedOnceAndAgainForALaterConnectionAttempt) {
    // SetUp has already had its answer. A second attempt on a running driver must be answered
    // again, and just once.
    Initialize();
    engine.Step();
    EXPECT_EQ(TakeJournal(), std::vector<std::string>{"Initialized"});
}

TEST_F(BluetoothLEW32Test, AddressesRequestedDuringAConnectionAreConnectedInTurnEachAnnouncedFirst) {
    for (const char* address : {kWatch, kOther, kThird}) ServeProtocol(address);
    const std::chrono::microseconds start = clock.Now();
    Connect(kWatch);
    // Stops at the first journal line, the announcement of the first connection, so the next two
    // addresses are requested while its routine is still under way.
    engine.RunUntil([&] { return !journal.empty(); }, 5.0f);
    EXPECT_GE(clock.Now() - start, std::chrono::milliseconds{500});
    Connect(kOther);
    Connect(kThird);
    // A connection takes between two and a half and three seconds, so three in a row fit into
    // twelve.
    RunFor(12.0f);

    // Each connection's batch repeats the earlier ones' discoveries before its own.
    const std::string service = std::string(" ") + kService;
    const std::string characteristic = service + " " + kCharacteristic;
    std::vector<std::string> expected;
    // Grows through the loop and is never cleared. The first address thus yields 3 expected lines,
    // the second 5 and the third 7, which makes 15 in total.
    std::vector<std::string> discovered;
    for (const std::string address : {kWatch, kOther, kThird}) {
        expected.push_back("connected " + address);
        discovered.push_back("service " + address + service);
        discovered.push_back("characteristic " + address + characteristic);
        expected.insert(expected.end(), discovered.begin(), discovered.end());
    }
    EXPECT_EQ(TakeJournal(), expected);
    // One service scan for each address, in the order requested.
    EXPECT_EQ(CallsStartingWith("ScanServices"),
              (std::vector<std::string>{std::string("ScanServices ") + kWatch,
                                        std::string("ScanServices ") + kOther,
                                        std::string("ScanServices ") + kThird}));
}

TEST_F(BluetoothLEW32Test, ConnectionTakesItsWaitsOnTheEnginesClockWithoutHoldingFrames) {
    ServeProtocol(kWatch);
    const std::chrono::microseconds start = clock.Now();
    Connect(kWatch);
    int frames = 0;
    engine.RunUntil(
        [&] {
            // Counts how often the condition is checked, as a measure of the frames that went by.
            // The connection is complete with three lines: connected, service and characteristic.
            ++frames;
            return journal.size() == 3;
        },
        10.0f);
    // 500 + 1000 + 500 + 500 ms of waits, each frame given back.
    EXPECT_GE(clock.Now() - start, std::chrono::milliseconds{2500});
    // The upper bound leaves less than half a second beyond the waits for polling and delivery.
    EXPECT_LT(clock.Now() - start, std::chrono::milliseconds{3000});
    // Had a wait blocked a frame, the clock would have advanced with fewer checks. At a frame
    // interval of 20 ms, for example, at least 125 would be needed.
    EXPECT_GE(frames, std::chrono::milliseconds{2500} / engine.FrameInterval());
}

TEST_F(BluetoothLEW32Test, DisconnectingAWaitingAddressLeavesTheOthersInOrderAndStillReports) {
    for (const char* address : {kWatch, kOther, kThird}) ServeProtocol(address);
    // Keeps the first connection from finishing its discovery, so the other two addresses remain
    // in the queue.
    stack->NeverAnswers(kWatch);
    Connect(kWatch);
    RunFor(2.0f);
    Connect(kOther);
    Connect(kThird);
    stack->TakeCalls();
    Disconnect(kOther);
    // A waiting address was never opened in the library, so removing it from the queue asks
    // nothing of the library.
    EXPECT_TRUE(stack->TakeCalls().empty());
    engine.Step();
    // A requested disconnect is reported twice, to the callback given at connecting and to the one
    // given at disconnecting, even for an address that never had its turn.
    EXPECT_EQ(TakeJournal(),
              (std::vector<std::string>{std::string("connected ") + kWatch, std::string("gone ") + kOther,
                                        std::string("disconnected ") + kOther}));
    Disconnect(kWatch);
    // This address was already being connected, so here the library is told.
    EXPECT_EQ(stack->TakeCalls(), std::vector<std::string>{std::string("Disconnect ") + kWatch});
    RunFor(8.0f);
    std::vector<std::string> connected = TakeJournal();
    std::erase_if(connected, [](const std::string& line) { return !line.starts_with("connected"); });
    // Only the third address connects. The second does not come back, although it was ahead in the
    // queue.
    EXPECT_EQ(connected, std::vector<std::string>{std::string("connected ") + kThird});
}

TEST_F(BluetoothLEW32Test, TheOnlyWaitingAddressDisconnectedBeforeItsTurnLeavesLaterConnectionsWorking) {
    ServeProtocol(kOther);
    Connect(kWatch);
    // One step lets the routine begin, far short of the half second after which the address would
    // be announced.
    engine.Step();
    Disconnect(kWatch);
    RunFor(1.0f);
    // Would never be answered if the routine had been left waiting on an empty queue or still
    // counted as running.
    Connect(kOther);
    RunFor(4.0f);
    const std::vector<std::string> lines = TakeJournal();
    EXPECT_NE(std::find(lines.begin(), lines.end(), std::string("connected ") + kOther), lines.end());
}

// Between "ConnectedPeripheral~" and the service scan: the routine goes no further and opens nothing.
TEST_F(BluetoothLEW32Test, ADisconnectDuringTheConnectRoutinesWaitsEndsIt) {
    ServeProtocol(kWatch);
    ServeProtocol(kOther);
    Connect(kWatch);
    // Returns right after the announcement, while the routine still has its wait before the
    // service scan ahead of it.
    engine.RunUntil([&] { return !journal.empty(); }, 5.0f);
    ASSERT_EQ(TakeJournal(), std::vector<std::string>{std::string("connected ") + kWatch});
    Disconnect(kWatch);
    // Four seconds is longer than a whole connection takes, so a routine that had carried on would
    // have shown its scan by now.
    RunFor(4.0f);
    EXPECT_TRUE(CallsStartingWith("ScanServices").empty());
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{std::string("gone ") + kWatch,
                                                       std::string("disconnected ") + kWatch}));
    // A new address must still get through, which shows that the ended routine has left the queue
    // usable.
    Connect(kOther);
    RunFor(4.0f);
    EXPECT_EQ(CallsStartingWith("ScanServices"),
              std::vector<std::string>{std::string("ScanServices ") + kOther});
}

// One case of advertisement data: the length the library claims and the bytes that must arrive.
struct Advertisement {
    const char* name;
    std::uint32_t advDataLen;
    std::vector<std::uint8_t> expected;
};

class ScanReport : public BluetoothLEW32Test, public ::testing::WithParamInterface<Advertisement> {};

TEST_P(ScanReport, ReportsTheFirstAdvDataLenBytesWithRssiZero) {
    // The payload is five bytes whatever length the row claims. The name has letters outside
    // ASCII, so it must survive the conversion between the library's text and UTF-8.
    stack->AddDevice(kWatch, "Grüße", {1, 2, 3, 4, 5}, GetParam().advDataLen);
    // Both start with values that no row expects, so a callback that did not run cannot pass, not
    // even in the row with no data.
    std::vector<std::uint8_t> bytes{9};
    int rssi = -1;
    gatt.ScanForPeripheralsWithServices(
        std::vector<std::string>{kService}, [](std::string_view, std::string_view) {},
        [&](std::string_view address, std::string_view name, int reported, Bytes data) {
            Note("advertised", address, name);
            rssi = reported;
            bytes.assign(data.begin(), data.end());
        },
        false, true, 255);
    // The scan starts inside the call itself, before the engine has stepped, and with the service
    // as its filter.
    EXPECT_EQ(stack->TakeCalls(), std::vector<std::string>{std::string("StartDeviceScan ") + kService});
    engine.Step();
    engine.Step();
    EXPECT_EQ(TakeJournal(), std::vector<std::string>{std::string("advertised ") + kWatch + " Grüße"});
    EXPECT_EQ(rssi, 0);
    EXPECT_EQ(bytes, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(AdvertisementLengths, ScanReport,
                         ::testing::Values(Advertisement{"Empty", 0, {}},
                                           Advertisement{"Three", 3, {1, 2, 3}},
                                           Advertisement{"PastTheBuffer", 4000,
                                                         [] {
                                                             // A claimed length of 4000 is limited to the 32
                                                             // bytes the record holds: 1 to 5, followed by 27
                                                             // zeros.
                                                             std::vector<std::uint8_t> all(32, 0);
                                                             for (std::uint8_t i = 0; i < 5; ++i)
                                                                 all[i] = i + 1;
                                                             return all;
                                                         }()}),
                         [](const auto& info) { return std::string(info.param.name); });

// One case of a notification: the size the library states, which is signed, and how many bytes
// must reach the callback.
struct Notified {
    const char* name;
    std::int16_t size;
    std::size_t delivered;  // 0: nothing is called
};

class NotificationReport : public BluetoothLEW32Test, public ::testing::WithParamInterface<Notified> {};

TEST_P(NotificationReport, DeliversSizeBytesUnderTheUnbracedCharacteristic) {
    std::vector<std::uint8_t> value;
    std::string key;
    gatt.SubscribeCharacteristicWithDeviceAddress(
        kWatch, kService, kCharacteristic, [](std::string_view, std::string_view) {},
        [&](std::string_view, std::string_view characteristic, Bytes data) {
            key = characteristic;
            value.assign(data.begin(), data.end());
        });
    // As large as the largest delivery expected, so the row that claims 1000 bytes is cut to 512.
    std::vector<std::uint8_t> buf(512);
    // The cast wraps at 256, so index 255 holds 255 and index 256 holds 0 again.
    for (std::size_t i = 0; i < buf.size(); ++i) buf[i] = static_cast<std::uint8_t>(i);
    // The library names the characteristic in braces, whereas the subscription was made without
    // them. The driver must strip them to find the callback.
    stack->AddNotification(kWatch, std::string("{") + kCharacteristic + "}", buf, GetParam().size);
    RunFor(0.1f);
    ASSERT_EQ(value.size(), GetParam().delivered);
    // The callback did not run for sizes of zero or below, so key was never set and there is
    // nothing more to compare.
    if (GetParam().delivered == 0) return;
    EXPECT_EQ(key, kCharacteristic);
    EXPECT_TRUE(std::equal(value.begin(), value.end(), buf.begin()));
}

INSTANTIATE_TEST_SUITE_P(Sizes, NotificationReport,
                         ::testing::Values(Notified{"Twenty", 20, 20}, Notified{"Empty", 0, 0},
                                           Notified{"Negative", -5, 0}, Notified{"PastTheBuffer", 1000, 512}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BluetoothLEW32Test, SubscribingTwiceWarnsAndStillReportsAndADisconnectEndsTheSubscription) {
    LoggedLines log;
    const auto subscribe = [&] {
        gatt.SubscribeCharacteristicWithDeviceAddress(
            kWatch, kService, kCharacteristic,
            [&](std::string_view a, std::string_view c) { Note("notifying", a, c); },
            [](std::string_view, std::string_view, Bytes) {});
    };
    const std::string subscribed =
        std::string("SubscribeCharacteristic ") + kWatch + " {" + kService + "} {" + kCharacteristic + "}";
    subscribe();
    subscribe();
    // The second subscription finds the first and does not go to the library again.
    EXPECT_EQ(stack->TakeCalls(), std::vector<std::string>{subscribed});
    engine.Step();
    const std::string notifying = std::string("notifying ") + kWatch + " " + kCharacteristic;
    // Both attempts are confirmed to the caller, so code waiting for the confirmation of a
    // repeated subscription does not hang.
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{notifying, notifying}));
    EXPECT_EQ(log.Take(), std::vector<std::string>{std::string("[BluetoothLEW32] Subscription to ") +
                                                   kCharacteristic + " on " + kWatch + " exists"});

    Disconnect(kWatch);
    // Removes the calls made by the disconnect, so that only the new subscription is compared.
    stack->TakeCalls();
    subscribe();
    // The library is called once more, which shows that the disconnect removed the stored
    // subscription.
    EXPECT_EQ(stack->TakeCalls(), std::vector<std::string>{subscribed});
}

// An address that begins with another's keeps its subscription when the other disconnects.
TEST_F(BluetoothLEW32Test, DisconnectingOneAddressEndsOnlyItsOwnSubscriptions) {
    // The shorter address is a prefix of this one, so a comparison that stopped at the end of the
    // shorter address would end both subscriptions.
    const std::string longer = std::string(kWatch) + "0";
    const auto subscribe = [&](const std::string& address) {
        gatt.SubscribeCharacteristicWithDeviceAddress(
            address, kService, kCharacteristic, [](std::string_view, std::string_view) {},
            [](std::string_view, std::string_view, Bytes) {});
    };
    subscribe(kWatch);
    subscribe(longer);
    Disconnect(kWatch);
    stack->TakeCalls();
    subscribe(longer);
    // No new library call means that the longer address is still held as subscribed.
    EXPECT_TRUE(CallsStartingWith("Subscribe").empty());
    subscribe(kWatch);
    // The shorter address does need a new call, so its own subscription was ended.
    EXPECT_EQ(CallsStartingWith("Subscribe").size(), 1u);
}

TEST_F(BluetoothLEW32Test, ALostLinkIsReportedAndEndsItsSubscriptions) {
    Connect(kWatch);
    // Long enough for the connection to be made before the subscription and the loss that follow.
    RunFor(3.0f);
    const auto subscribe = [&] {
        gatt.SubscribeCharacteristicWithDeviceAddress(
            kWatch, kService, kCharacteristic, [](std::string_view, std::string_view) {},
            [](std::string_view, std::string_view, Bytes) {});
    };
    subscribe();
    engine.Step();
    TakeJournal();
    stack->TakeCalls();
    stack->LoseLink(kWatch);
    engine.Step();
    engine.Step();
    // A lost link is reported only to the callback given at connecting; nobody asked for a
    // disconnect, so there is no "disconnected" line.
    EXPECT_EQ(TakeJournal(), std::vector<std::string>{std::string("gone ") + kWatch});
    subscribe();
    EXPECT_EQ(CallsStartingWith("Subscribe").size(), 1u);
}

TEST_F(BluetoothLEW32Test, AnErrorIsLoggedOnceWithoutBracesAndOkNever) {
    LoggedLines log;
    Kavu::KavuLogger::SetGlobalLevel(Kavu::LogLevel::Trace);
    // Seven answers give two log lines: "Ok" is skipped, an answer equal to the one before it is
    // not logged again, and an empty text is replaced by "Empty error".
    stack->SetErrors({"Ok", "{ABC} unreachable", "{ABC} unreachable", "Ok", "", "", "Ok"});
    RunFor(0.5f);
    EXPECT_EQ(log.Take(),
              (std::vector<std::string>{"[BluetoothLEW32] ABC unreachable", "[BluetoothLEW32] Empty error"}));
}

TEST_F(BluetoothLEW32Test, TheLibrarysLogLinesGoOutWithoutBracesAtTrace) {
    LoggedLines log;
    stack->LogThroughLibrary(u"Connected to {AB}");
    // Trace is not yet enabled, so the same message that appears below is held back here.
    EXPECT_TRUE(log.Take().empty());
    Kavu::KavuLogger::SetGlobalLevel(Kavu::LogLevel::Trace);
    stack->LogThroughLibrary(u"Connected to {AB}");
    // Lines from the library carry their own prefix, distinct from that of the driver.
    EXPECT_EQ(log.Take(), std::vector<std::string>{"[BleWinRT] Connected to AB"});
}

}  // namespace

namespace {

TEST_F(BluetoothLEW32Test, UnsubscribingTellsNotTheLibraryAndHardResetQuitsThenScansAgain) {
    LoggedLines log;
    gatt.SubscribeCharacteristicWithDeviceAddress(
        kWatch, kService, kCharacteristic,
        [&](std::string_view a, std::string_view c) { Note("notifying", a, c); },
        [](std::string_view, std::string_view, Bytes) {});
    // The driver is called directly here, past the client's interface, on the instance that the
    // fixture's setup has started.
    BluetoothLEW32& driver = BluetoothLEW32::Instance();
    driver.UnSubscribeCharacteristic(kWatch, kService, kCharacteristic);
    driver.UnSubscribeCharacteristic(kWatch, kService, kCharacteristic);
    // The first call removes the subscription, so the second finds none and logs this line; a
    // repeated unsubscribe does no more harm than that.
    EXPECT_EQ(log.Take(), std::vector<std::string>{"[BluetoothLEW32] Characteristic was not subscribed"});
    engine.Step();
    // One subscription and two unsubscriptions make three reports, so the attempt that found
    // nothing is answered as well.
    EXPECT_EQ(TakeJournal().size(), 3u);
    // Empties the list so that the next check sees only the calls made by the reset.
    stack->TakeCalls();
    driver.HardResetScanning();
    // The order matters: the library is shut down before the new scan starts. No service follows
    // the name, so this scan is started without a filter.
    EXPECT_EQ(stack->TakeCalls(), (std::vector<std::string>{"Quit", std::string("StartDeviceScan")}));
}

}  // namespace
