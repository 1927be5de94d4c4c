/*
 * Tests GattScanner on its own: which backend calls a scan makes, which reports it keeps, and what
 * ends it. A scan finishes through its callback either when enough new matching devices were
 * reported, on the reporting thread, or when its time-out expires, on a timer thread. Results
 * outlive a scan until they are popped or the scanner is terminated, and devices already collected
 * or marked as tried do not count towards the limit of a later scan. Time moves only when a test
 * advances it.
 */
#include "sdk/client/connection/GattScanner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "sdk/client/transport/JavaThreadAttacher.h"
#include "tests/client/connection/ConnectionFixture.h"

using namespace std::chrono_literals;

namespace {

using Kavu::GattScanner;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Keeps the order of the results, which the tests compare as the order of discovery.
std::vector<std::string> Addresses(const std::vector<GattScanner::ScanResult>& results) {
    std::vector<std::string> addresses;
    for (const auto& result : results) addresses.push_back(result.address);
    return addresses;
}

class ScannerFixture : public ConnectionFixture {
protected:
    using ConnectionFixture::ConnectionFixture;

    // No connector is involved here to set up the receiver, so the fixture does it before each
    // test.
    void SetUp() override { CreateReceiver(); }

    std::shared_ptr<GattScanner> scanner =
        std::make_shared<GattScanner>(std::vector<std::string>{"svc1", "svc2"});
    // Atomic because a scan that times out calls back on the timer thread while the test reads the
    // values.
    std::atomic<int> finished{0};
    std::atomic<std::thread::id> finishedOn;

    // A time-out of 0 means the scan never expires, and a maxDevices of 0 means no limit.
    void Scan(std::string_view name, std::chrono::milliseconds timeout, int maxDevices) {
        scanner->Scan(
            [this] {
                // Stored before the count goes up, so a thread that sees the new count also sees
                // the thread that belongs to it.
                finishedOn = std::this_thread::get_id();
                ++finished;
            },
            name, timeout, maxDevices);
    }

    // "AA" is one the limit passes over: a scan for one device collects it, and only "BB" ends that scan.
    void ExpectAAPassedOver() {
        // Compared relative to this value, because callers may already have finished scans.
        const int earlier = finished;
        Scan("watch", 0ms, 1);
        Discovered("AA", "Watch");
        EXPECT_EQ(finished, earlier);
        Discovered("BB", "Watch 2");
        EXPECT_EQ(finished, earlier + 1);
        EXPECT_THAT(Addresses(scanner->PeekResults()), ElementsAre("AA", "BB"));
    }
};

using GattScannerTest = ScannerFixture;

// Priority and mode must be set before the scan starts. The services are joined with "|", so two
// of them give "svc1|svc2".
TEST_F(GattScannerTest, ScanSetsPriorityAndModeThenScansForTheServices) {
    Scan("Wat", 3000ms, 1);
    EXPECT_THAT(gatt.Calls(), ElementsAre("BluetoothConnectionPriority 2", "BluetoothScanMode 2",
                                          "ScanForPeripheralsWithServices svc1|svc2 false true 255"));
    EXPECT_TRUE(Logged("[GattScanner] Scan for device Wat. Timeout: 3000, maxDevices 1"));
    EXPECT_TRUE(Logged("[GattScanner] StartScanTimeout 3000"));

    gatt.TakeCalls();
    // Without services the list is an empty argument, which leaves two spaces in the recorded
    // call. The finish callback may be empty as well.
    std::make_shared<GattScanner>()->Scan({}, "", 2500ms, 0);
    EXPECT_EQ(gatt.Count("ScanForPeripheralsWithServices  false true 255"), 1u);
    EXPECT_TRUE(Logged("[GattScanner] Scan for device . Timeout: 2500, maxDevices 0"));
}

TEST_F(GattScannerTest, NameFragmentMatchesTheNameOrTheAdvertisement) {
    struct Case {
        std::string_view fragment;
        std::string_view name;
        // nullopt sends a plain report with no advertisement field, while a value is sent along in
        // Base64.
        std::optional<std::string_view> advertisement;
        bool kept;
    };
    const Case cases[] = {
        {"wat", "My Watch", std::nullopt, true},
        {"wat", "", "\x02\x01\x06WATCH", true},
        {"WaT", "my watch", std::nullopt, true},
        {"watch", "Phone", "pixel", false},
        {"watch", "Phone", std::nullopt, false},
        {"", "", std::nullopt, true},
        // Every letter is lower-cased, not only ASCII ones.
        {"WÄTCH", "Meine wätch", std::nullopt, true},
        {"wätch", "MEINE WÄTCH", std::nullopt, true},
        {"ΡΟΛΌΙ", "", "\x02\x01\x06ρολόι", true},
        {"ЧАСЫ", "Мои часы", std::nullopt, true},
        {"wätch", "WATCH", std::nullopt, false},
    };
    int device = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fragment) + " in " + std::string(c.name));
        // Hides the fixture's scanner on purpose of isolation: with a fresh one the results can
        // hold only this case's device, and the zero time-out and limit keep the scan open.
        auto scanner = std::make_shared<GattScanner>();
        scanner->Scan({}, c.fragment, 0ms, 0);
        const std::string address = "DEV" + std::to_string(++device);
        if (c.advertisement)
            Send("DiscoveredPeripheral~" + address + "~" + std::string(c.name) + "~-60~" +
                 Base64Of(*c.advertisement));
        else
            Discovered(address, c.name);
        EXPECT_EQ(Addresses(scanner->PeekResults()),
                  c.kept ? std::vector{address} : std::vector<std::string>{});
    }
}

TEST_F(GattScannerTest, AdvertisementIsDecodedAsUtf8AndLowerCased) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        // Malformed input becomes U+FFFD: one for the stray 0xFF, one for the cut-off pair E2 82,
        // and three for ED A0 80, an encoded surrogate. Valid sequences of two and four bytes pass
        // unchanged. The literals are split before "a" because a hex escape would otherwise take
        // that letter as a further digit.
        std::string adString;
    };
    const Case cases[] = {
        {{'M', 'y', 'W', 'a', 't', 'c', 'h'}, "mywatch"},
        {{0x02, 0x01, 0x06, 'A'},
         "\x02\x01\x06"
         "a"},
        {{0xFF, 'A'},
         "\xEF\xBF\xBD"
         "a"},
        {{0xE2, 0x82, 'A'},
         "\xEF\xBF\xBD"
         "a"},
        {{0xC3, 0xA9}, "\xC3\xA9"},
        {{0xF0, 0x9F, 0x98, 0x80}, "\xF0\x9F\x98\x80"},
        {{0xED, 0xA0, 0x80}, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    // The first report of a device goes through without its advertisement, so the result keeps an empty
    // adString; the one with the advertisement shows in its log line.
    int device = 0;
    for (const Case& c : cases) {
        const std::string address = "ADV" + std::to_string(++device);
        auto scanner = std::make_shared<GattScanner>();
        scanner->Scan({}, "", 0ms, 0);
        Advertised(address, "", c.bytes);
        EXPECT_TRUE(Logged("[GattScanner] _scanResults.Add " + address + ")(" + c.adString)) << address;
    }
}

// A device with an advertisement is reported twice, first without and then with it, hence two
// lines. Only this line shortens the address, from "12-34-AB" to "AB"; the result keeps it whole.
// The fragment "WAT" and the text "Hi" both appear lower-cased.
TEST_F(GattScannerTest, EachReportIsLoggedWithTheAddressAfterItsLastDash) {
    Scan("WAT", 0ms, 0);
    Advertised("12-34-AB", "My Watch", {'H', 'i'});
    EXPECT_THAT(
        LinesStartingWith("[GattScanner] ProcessScanResult"),
        ElementsAre(
            "[GattScanner] ProcessScanResult: name=My Watch address=AB nameString=() looking for (wat)",
            "[GattScanner] ProcessScanResult: name=My Watch address=AB nameString=(hi) looking for (wat)"));
    EXPECT_TRUE(Logged("[GattScanner] _scanResults.Add 12-34-AB)("));
}

// "Phone" does not match and leaves the count at zero, while "Watch" reaches the limit of one. The
// callback then runs inside the report, on the thread that delivered it.
TEST_F(GattScannerTest, DeviceLimitEndsTheScanAtOnce) {
    Scan("watch", 3000ms, 1);
    Discovered("AA", "Phone");
    EXPECT_EQ(finished, 0);
    Discovered("BB", "Watch");
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(finishedOn.load(), std::this_thread::get_id());
    EXPECT_EQ(gatt.Count("StopScan"), 1u);
    EXPECT_THAT(LinesStartingWith("[GattScanner] M"),
                ElementsAre("[GattScanner] Maximum devices reached", "[GattScanner] MaxDevices found"));

    Discovered("CC", "Watch 2");
    // Well past the 3000 ms of this scan: reaching the limit also cancelled its time-out, so the
    // callback does not run again.
    AdvanceMs(10000);
    EXPECT_EQ(finished, 1);
    EXPECT_THAT(Addresses(scanner->PeekResults()), ElementsAre("BB"));
}

TEST_F(GattScannerTest, WithoutAFragmentTheLimitCountsEveryNewDevice) {
    Scan("", 3000ms, 4);
    for (const char* address : {"AA", "BB", "CC"}) Discovered(address, "");
    EXPECT_EQ(finished, 0);
    // The fourth device ends the scan at once, with no time advanced.
    Discovered("DD", "");
    EXPECT_EQ(finished, 1);
    EXPECT_THAT(Addresses(scanner->PeekResults()), ElementsAre("AA", "BB", "CC", "DD"));
}

// AA stays among the results after the first scan, so when it is heard again it is not new. Only
// BB can fill the limit of the second scan.
TEST_F(GattScannerTest, ResultsOfEarlierScansDoNotCountTowardsTheLimit) {
    Scan("", 0ms, 1);
    Discovered("AA", "Watch");
    ASSERT_EQ(finished, 1);
    ExpectAAPassedOver();
}

// Even once the results are popped, a device its owner tried is collected but ends no scan, so that one
// heard before the others every time cannot hide them; forgotten, it counts again.
TEST_F(GattScannerTest, TriedAddressesNeverCountTowardsTheLimit) {
    // Popping empties the results but must not clear the tried mark, so AA is passed over although
    // the set no longer holds it.
    scanner->MarkTried("AA");
    scanner->PopResults();
    ExpectAAPassedOver();

    // AA was collected again above and has not been popped, yet after Forget its next report fills
    // the limit, taking the count from 1 to 2.
    scanner->Forget("AA");
    Scan("watch", 0ms, 1);
    Discovered("AA", "Watch");
    EXPECT_EQ(finished, 2);
}

// Equality says one device where the hash says two; the set keeps them apart, as a hash set that compares
// full hash codes first does, and only identical address and name make one entry.
TEST_F(GattScannerTest, ResultSetHoldsOneEntryPerAddressAndName) {
    Scan("", 0ms, 0);
    Discovered("AA", "Watch");
    Discovered("AA", "Watch");
    Discovered("AA", "Other");
    Discovered("BB", "Watch");
    // Sends two more reports of an entry that already exists. Neither adds anything, and the first
    // entry keeps its empty adString, so a later advertisement does not update a stored result.
    Advertised("AA", "Watch", {'x'});
    const auto results = scanner->PeekResults();
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].name, "Watch");
    EXPECT_EQ(results[0].adString, "");
    EXPECT_EQ(results[1].name, "Other");
    EXPECT_EQ(results[2].address, "BB");
}

TEST_F(GattScannerTest, ZeroTimeoutEndsOnlyByTheDeviceLimit) {
    Scan("", 0ms, 2);
    EXPECT_TRUE(Logged("[GattScanner] StartScanTimeout 0"));
    // An hour passes without ending the scan, and then the second device does.
    AdvanceMs(3'600'000);
    EXPECT_EQ(finished, 0);
    Discovered("AA", "");
    Discovered("BB", "");
    EXPECT_EQ(finished, 1);
}

TEST_F(GattScannerTest, TimeoutEndsTheScanOnATimerThreadAttachedToJava) {
    std::atomic<std::thread::id> attachedOn;
    // Records the thread on which the attach hook runs. It must be the very thread that later
    // calls the finish callback.
    Kavu::JavaThreadAttacher::SetAttach([&] { attachedOn = std::this_thread::get_id(); });
    Scan("", 3000ms, 4);
    // One device with a name is enough to suppress the message about nameless devices, and staying
    // below the limit of four leaves the end to the timer.
    Discovered("AA", "Watch");
    // One millisecond short of the time-out, to pin down the exact moment.
    AdvanceMs(2999);
    EXPECT_EQ(finished, 0);
    AdvanceMs(1);
    ASSERT_EQ(finished, 1);
    EXPECT_NE(finishedOn.load(), std::this_thread::get_id());
    EXPECT_EQ(attachedOn.load(), finishedOn.load());
    EXPECT_EQ(gatt.Count("StopScan"), 1u);
    EXPECT_TRUE(Logged("[GattScanner] ScanTimeout"));
    EXPECT_FALSE(Logged("[GattScanner] None of the scanned devices supply a name or advertisement package."));
    // The hook refers to a local variable, so it is removed before that goes out of scope.
    Kavu::JavaThreadAttacher::SetAttach({});
}

TEST_F(GattScannerTest, TimeoutWithOnlyNamelessNewDevicesSaysSo) {
    Scan("", 3000ms, 0);
    Discovered("AA", "");
    Discovered("BB", "");
    AdvanceMs(3000);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(Logged("[GattScanner] None of the scanned devices supply a name or advertisement package."));

    // The same devices again are nothing new.
    Scan("", 3000ms, 0);
    // Nothing is reported during this second scan, though the set still holds AA and BB. The
    // message must depend on what the scan itself found, so its count stays at 1.
    AdvanceMs(3000);
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(
        CountLogged("[GattScanner] None of the scanned devices supply a name or advertisement package."), 1u);
}

// Stopping is not finishing: the callback does not run, neither at the stop nor when the 3000 ms
// would have passed.
TEST_F(GattScannerTest, ReportsAfterStopScanningAreIgnored) {
    Scan("", 3000ms, 0);
    scanner->StopScanning();
    EXPECT_TRUE(Logged("[GattScanner] StopScanning"));
    EXPECT_EQ(gatt.Count("StopScan"), 1u);
    Discovered("AA", "Watch");
    EXPECT_FALSE(LoggedStartingWith("[GattScanner] ProcessScanResult"));
    EXPECT_THAT(scanner->PeekResults(), IsEmpty());
    AdvanceMs(10000);
    EXPECT_EQ(finished, 0);
}

// The first time-out would fall at 3000 and the second at 5000. Nothing happens at 3000, so the
// new scan has replaced the old timer and not merely added one.
TEST_F(GattScannerTest, ANewScanReplacesTheRunningTimeout) {
    Scan("", 3000ms, 0);
    AdvanceMs(2000);
    Scan("", 3000ms, 0);
    AdvanceMs(1000);
    EXPECT_EQ(finished, 0);
    AdvanceMs(2000);
    EXPECT_EQ(finished, 1);
}

// The time-out of a scan that the device limit ends at the same moment: the scan finishes once, and the
// scan its end starts runs on untouched.
TEST_F(GattScannerTest, AScanEndedByItsLimitAndItsTimeoutAtOnceFinishesOnce) {
    Kavu::KavuLogger::SetGlobalLevel(Kavu::LogLevel::Info);
    for (int round = 0; round < 300; ++round) {
        const auto current = std::make_shared<GattScanner>();
        std::atomic<int> firstFinished{0}, nextFinished{0};
        current->Scan(
            [&] {
                // Only the first finish starts the next scan. A wrongly repeated one would raise
                // the count without starting a further scan, and the check below would catch it.
                if (++firstFinished == 1) current->Scan([&] { ++nextFinished; }, "", 3000ms, 1);
            },
            "", 3000ms, 1);
        // The second argument goes from 0 to 580 in steps of 20 and repeats after 30 rounds. If
        // the time-out wins, the report of the "A" device may already land in the next scan and
        // fill its limit.
        AdvanceMsRacing(3000, round % 30 * 20, [&] { Discovered("A" + std::to_string(round), ""); });
        EXPECT_EQ(firstFinished, 1) << round;
        // The next scan ends by its own limit or its own time-out, once.
        Discovered("B" + std::to_string(round), "");
        // If a device already ended the next scan, its time-out must not end it a second time.
        AdvanceMs(3000);
        EXPECT_EQ(nextFinished, 1) << round;
        // The callbacks refer to this round's local variables, so no scan may be left running when
        // they go out of scope.
        current->StopScanning();
    }
}

TEST_F(GattScannerTest, PopResultsEmptiesTheSetAndRestartsTheCount) {
    Scan("", 0ms, 2);
    Discovered("AA", "");
    Discovered("BB", "");
    ASSERT_EQ(finished, 1);
    // Without this pop AA and BB would not be new in the next scan, and its limit of two could not
    // be reached by them. Afterwards they count from zero: AA alone is not enough, and BB ends the
    // scan.
    EXPECT_THAT(Addresses(scanner->PopResults()), ElementsAre("AA", "BB"));
    EXPECT_TRUE(Logged("[GattScanner] Popping 2 devices"));
    EXPECT_THAT(scanner->PeekResults(), IsEmpty());

    Scan("", 0ms, 2);
    Discovered("AA", "");
    EXPECT_EQ(finished, 1);
    Discovered("BB", "");
    EXPECT_EQ(finished, 2);
}

TEST_F(GattScannerTest, TerminateStopsDeinitialisesAndForgetsTheResults) {
    Scan("", 3000ms, 0);
    Discovered("AA", "");
    gatt.TakeCalls();
    // The running scan is stopped before the backend is shut down, and the collected results are
    // dropped.
    scanner->Terminate();
    EXPECT_THAT(gatt.Calls(), ElementsAre("StopScan", "DeInitialize"));
    EXPECT_THAT(scanner->PeekResults(), IsEmpty());
}

TEST_F(GattScannerTest, AScannerThatIsGoneHearsNothing) {
    Scan("", 3000ms, 1);
    // Destroying the scanner in the middle of a scan must detach it from both sources of events,
    // the reports and its timer, so neither may log or call back afterwards.
    scanner.reset();
    Discovered("AA", "");
    AdvanceMs(10000);
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(LoggedStartingWith("[GattScanner] ProcessScanResult"));
}

class GattScannerLogLevels : public LogLevelFixture {
protected:
    // A scanner needs the receiver here as well, and this fixture does not derive from the one
    // above.
    void SetUp() override { CreateReceiver(); }
};

// The first scan rejects "Phone" and is ended by "w", and the second is ended by CC. Popping then
// yields two devices, BB and CC. The last scan has no limit and finds only the nameless DD, so its
// time-out brings the remaining two messages.
TEST_P(GattScannerLogLevels, EachLineHasItsLevel) {
    auto scanner = std::make_shared<GattScanner>();
    scanner->Scan({}, "w", 3000ms, 1);
    Discovered("AA", "Phone");
    Discovered("BB", "w");
    scanner->Scan({}, "", 3000ms, 1);
    Discovered("CC", "");
    scanner->PopResults();
    scanner->Scan({}, "", 3000ms, 0);
    Discovered("DD", "");
    AdvanceMs(3000);
    ExpectLevels({
        {"[GattScanner] Scan for device w. Timeout: 3000, maxDevices 1", Kavu::LogLevel::Trace},
        {"[GattScanner] StartScanTimeout 3000", Kavu::LogLevel::Trace},
        {"[GattScanner] ProcessScanResult: name=Phone address=AA nameString=() looking for (w)",
         Kavu::LogLevel::Debug},
        {"[GattScanner] _scanResults.Add BB)(", Kavu::LogLevel::Trace},
        {"[GattScanner] Maximum devices reached", Kavu::LogLevel::Debug},
        {"[GattScanner] MaxDevices found", Kavu::LogLevel::Trace},
        {"[GattScanner] StopScanning", Kavu::LogLevel::Debug},
        {"[GattScanner] ScanTimeout", Kavu::LogLevel::Trace},
        {"[GattScanner] None of the scanned devices supply a name or advertisement package.",
         Kavu::LogLevel::Debug},
        {"[GattScanner] Popping 2 devices", Kavu::LogLevel::Trace},
    });
}

// Repeats the sequence for each level in kLogLevels.
INSTANTIATE_TEST_SUITE_P(Levels, GattScannerLogLevels, ::testing::ValuesIn(kLogLevels), LevelName);

}  // namespace
