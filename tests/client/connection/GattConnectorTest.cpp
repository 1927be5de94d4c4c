/*
 * Runs GattConnector against a scripted backend: messages such as "Initialized" or
 * "DiscoveredPeripheral" go in, and the recorded backend calls, log lines and callbacks are
 * compared with what is expected. A connector moves from initialising to scanning, then to
 * connecting the collected candidates one after another, and ends with the first candidate whose
 * notification is accepted. Time moves only when a test advances it, and what a time-out sets off
 * runs on a timer thread, so results gathered by callbacks are kept under a mutex. Other tests let
 * the backend answer inside the call, race a stop against the end of a scan, or check the level of
 * each log line.
 */
#include "sdk/client/connection/GattConnector.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <ostream>
#include <thread>

#include "tests/client/connection/ConnectionFixture.h"

namespace {

using Kavu::GattConnection;
using Kavu::GattConnector;
using Kavu::Subscription;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Holds the connector under test together with what its callbacks delivered. The accepted callback
// and the subscription can run on the timer thread or on the test's own thread, so tests read the
// results through the locking getters.
class ConnectorTest : public ConnectionFixture {
protected:
    using ConnectionFixture::ConnectionFixture;

    // Set only when Create returns. A backend that answers at once can have a candidate accepted
    // before that, so the callbacks must not go through this pointer. Resetting it destroys the
    // connector, which several tests rely on.
    std::shared_ptr<GattConnector> connector;

    // The time-out is in milliseconds and covers the whole search: -1 sets no limit and 0 has
    // already expired. Calling it again replaces the previous connector, which is released only
    // after the new one has been created. With no acceptor given, the first notification of a
    // candidate is enough to win.
    void Start(std::string name, std::int64_t timeout, GattConnection::Acceptor acceptor = {}) {
        auto subscriptions = std::make_shared<std::vector<Subscription>>();
        subscriptions->emplace_back(std::string(kService), std::string(kOutput), [this](Bytes data) {
            std::lock_guard lock(_mutex);
            // Keeps just the first byte, so each payload sent to kOutput in these tests must hold
            // at least one.
            _received.push_back(data[0]);
        });
        connector = GattConnector::Create(
            [this](const std::shared_ptr<GattConnection>& conn) {
                std::lock_guard lock(_mutex);
                _accepted.push_back(conn->Address());
                // Overwritten by each acceptance, so it names the thread of the latest one.
                _acceptedOn = std::this_thread::get_id();
            },
            std::move(name), subscriptions, {"svc"}, std::chrono::milliseconds{timeout}, std::move(acceptor));
    }

    // Returns a copy made under the lock, so a matcher can walk through it while another thread
    // appends.
    std::vector<std::string> Accepted() {
        std::lock_guard lock(_mutex);
        return _accepted;
    }
    std::thread::id AcceptedOn() {
        std::lock_guard lock(_mutex);
        return _acceptedOn;
    }
    std::vector<int> Received() {
        std::lock_guard lock(_mutex);
        return _received;
    }

    // Counts only calls still in the record: TakeCalls empties it, so a test that takes calls must
    // compare against a count read afterwards.
    std::size_t Scans() const { return gatt.CountOf("ScanForPeripheralsWithServices"); }
    // The scan durations, in the order the scans started.
    std::vector<std::string> ScanTimeouts() {
        std::vector<std::string> timeouts;
        // The duration is what follows the last space: "[GattScanner] StartScanTimeout 6000" gives
        // "6000".
        for (const std::string& line : LinesStartingWith("[GattScanner] StartScanTimeout "))
            timeouts.push_back(line.substr(line.rfind(' ') + 1));
        return timeouts;
    }
    // Reports the peripheral with the one characteristic that Start subscribes to. After this
    // message the connector turns to the next queued candidate, and a Notify for this address can
    // then reach the acceptor.
    static void Candidate(std::string_view address) { Peripheral(address, {kOutput}); }

    // A backend that answers connecting, the MTU and subscribing at once, with a first notification.
    void AnswerConnectionsAtOnce() {
        // The three messages are delivered in this order: the link first, then the service, then
        // the characteristic that belongs to it.
        gatt.Answer("ConnectToPeripheral", [](const ScriptedGatt::Args& args) {
            const std::string& a = args[0];
            return std::vector<std::string>{
                "ConnectedPeripheral~" + a, "DiscoveredService~" + a + "~" + std::string(kService),
                "DiscoveredCharacteristic~" + a + "~" + std::string(kService) + "~" + std::string(kOutput)};
        });
        gatt.Answer("RequestMtu", [](const ScriptedGatt::Args& args) {
            return std::vector<std::string>{"MtuChanged~" + args[0] + "~512"};
        });
        // args[0] is the address and args[2] the characteristic, which the answer has to repeat so
        // that the notification finds its subscription.
        gatt.Answer("SubscribeCharacteristicWithDeviceAddress", [](const ScriptedGatt::Args& args) {
            return std::vector<std::string>{"DidUpdateValueForCharacteristic~" + args[0] + "~" + args[2] +
                                            "~AQ=="};
        });
    }

private:
    // Guards the three fields below.
    std::mutex _mutex;
    std::vector<std::string> _accepted;
    std::thread::id _acceptedOn;
    std::vector<int> _received;
};

using GattConnectorTest = ConnectorTest;

// Creating the connector only initialises the backend; the scan waits for "Initialized". A name
// fragment gives a limit of one device, and the first scan lasts 3000 ms. The connection time-out
// of 25000 ms checked here is the span other tests advance by to make a candidate time out.
TEST_F(GattConnectorTest, InitialisesTheBackendAndScansOnceReady) {
    Start("watch", 120000);
    EXPECT_THAT(gatt.Calls(), ElementsAre("Initialize true false"));
    Send("Initialized");
    EXPECT_EQ(Scans(), 1u);
    EXPECT_TRUE(Logged("[GattScanner] Scan for device watch. Timeout: 3000, maxDevices 1"));
    EXPECT_EQ(connector->ConnectionTimeout.load(), std::chrono::milliseconds{25000});
}

// An empty fragment allows four devices and a given fragment one. Reaching the limit ends the scan
// inside the report itself, so the connection follows without any time being advanced.
TEST_F(GattConnectorTest, TheDeviceLimitFollowsTheNameFragment) {
    struct Case {
        std::string fragment;
        int maxConnections;
        // Reports that must not end the scan: with no fragment they are collected but stay below
        // four, and with "Watch" their names do not match.
        std::vector<std::pair<std::string, std::string>> ignored;
        std::pair<std::string, std::string> last;
    };
    const Case cases[] = {
        {"", 4, {{"A1", ""}, {"A2", "Phone"}, {"A3", ""}}, {"A4", ""}},
        {"Watch", 1, {{"W1", "Phone"}, {"W2", ""}}, {"W3", "My watch"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fragment);
        Start(c.fragment, -1);
        EXPECT_EQ(connector->MaxConnections, c.maxConnections);
        Send("Initialized");
        // Drops the calls of the setup and, in the second round, whatever the replaced connector
        // sent while it was destroyed, so that the final comparison sees only the end of this
        // scan.
        gatt.TakeCalls();
        for (const auto& [address, name] : c.ignored) Discovered(address, name);
        EXPECT_EQ(gatt.CountOf("ConnectToPeripheral"), 0u);
        Discovered(c.last.first, c.last.second);
        // Candidates are tried in the order they were found. With no fragment A1 was collected
        // first and leads the queue, while with "Watch" only W3 matched, the letter case being
        // ignored.
        const std::string first = c.fragment.empty() ? c.ignored.front().first : c.last.first;
        EXPECT_THAT(gatt.TakeCalls(), ElementsAre("StopScan", "ConnectToPeripheral " + first));
    }
}

// Each scan without a new device doubles the next one: 3000, 6000, 12000, 24000, and then 48000 is
// cut to 35000. Six scans end here and the sixth end starts another, which is why seven durations
// stand against six log lines.
TEST_F(GattConnectorTest, EmptyScansDoubleTheScanTimeUpTo35Seconds) {
    Start("watch", -1);
    Send("Initialized");
    for (const double scan : {3000, 6000, 12000, 24000, 35000, 35000}) AdvanceMs(scan);
    EXPECT_THAT(ScanTimeouts(), ElementsAre("3000", "6000", "12000", "24000", "35000", "35000", "35000"));
    EXPECT_EQ(CountLogged("[GattConnector] No new devices found. Scanning again"), 6u);
    EXPECT_EQ(CountLogged("[GattScanner] Popping 0 devices"), 6u);
}

// How a candidate of the first batch ended, and whether the next scan that reports it again tries it.
struct Ending {
    // Also becomes the suffix of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    bool declines;  // the acceptor said no to its notification
    bool linkLost;  // the platform reported it gone before our time-out asked
    bool triedAgain;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const Ending& e, std::ostream* os) {
    *os << e.name;
}

class GattConnectorEnding : public ConnectorTest, public ::testing::WithParamInterface<Ending> {};

// Takes AA through one ending, reports it again and looks whether it is connected a second time. A
// decline or a time-out of our own counts as a verdict and rules the address out for later scans;
// only a link that broke with neither gives it another chance.
TEST_P(GattConnectorEnding, OnlyACandidateLostBeforeAnyVerdictIsFoundAgain) {
    const Ending& e = GetParam();
    Start("watch", -1, [declines = e.declines](Bytes) { return !declines; });
    Send("Initialized");
    Discovered("AA", "My Watch");
    Send("ConnectedPeripheral~AA");
    // The acceptor is asked only when a notification arrives, so a decline needs the
    // characteristic to be reported first. The other endings stop at the bare link.
    if (e.declines) {
        Candidate("AA");
        Notify("AA", kOutput, {1});
    }
    if (!e.linkLost) {
        // Exactly the connection time-out. A decline does not cut it short: the candidate is asked
        // to disconnect only now.
        AdvanceMs(25000);
        ASSERT_EQ(gatt.Count("DisconnectPeripheral AA"), 1u);
    }
    DisconnectedReport("AA");
    // A decline goes on scanning at once, so scans back off while the candidate waits for its time-out.
    EXPECT_GE(Scans(), 2u);

    Discovered("AA", "My Watch");
    // If AA is tried again, its report has already ended the scan. If it is passed over, the scan
    // runs into its time-out and logs that nothing new was found; after "Declined" that line
    // already stems from the empty scans during the 25000 ms.
    AdvanceMs(3000);
    EXPECT_EQ(gatt.Count("ConnectToPeripheral AA"), e.triedAgain ? 2u : 1u);
    EXPECT_EQ(Logged("[GattConnector] No new devices found. Scanning again"), !e.triedAgain);
}

// The flags are declines, linkLost and triedAgain, in that order. Only the row with no decline and
// a lost link expects another attempt.
INSTANTIATE_TEST_SUITE_P(Endings, GattConnectorEnding,
                         ::testing::Values(Ending{"LinkLostBeforeAVerdict", false, true, true},
                                           Ending{"Declined", true, false, false},
                                           Ending{"DeclinedThenLost", true, true, false},
                                           Ending{"TimedOutWithoutAVerdict", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A link of an earlier attempt whose disconnection has not been reported yet.
TEST_F(GattConnectorTest, ADuplicateLeavesTheRegisteredLinkAloneAndTheConnectorGoesOn) {
    // The earlier link is made before there is a connector, so the receiver has to be created by
    // hand.
    CreateReceiver();
    const auto earlier = std::make_shared<GattConnection>("AA", nullptr, nullptr);
    // With a zero time-out this link does not end itself, and the 60000 ms below pass without a
    // DisconnectPeripheral.
    earlier->Connect({}, {}, std::chrono::milliseconds::zero(), {});
    Start("watch", -1);
    Send("Initialized");
    Discovered("AA", "My Watch");
    EXPECT_TRUE(Logged("[GattConnection] Connection to this address exists"));
    // AA ended the first scan, its connection was refused as a duplicate, and the search went on
    // at once with a second scan.
    EXPECT_EQ(Scans(), 2u);

    AdvanceMs(60000);
    EXPECT_EQ(gatt.CountOf("DisconnectPeripheral"), 0u);
    EXPECT_FALSE(earlier->Disconnected());

    // The report frees the address. The refused attempt did not rule AA out, so its next discovery
    // connects it: one call came from the earlier link and one from the connector.
    DisconnectedReport("AA");
    Discovered("AA", "My Watch");
    EXPECT_EQ(gatt.Count("ConnectToPeripheral AA"), 2u);
    Candidate("AA");
    Notify("AA", kOutput, {1});
    EXPECT_THAT(Accepted(), ElementsAre("AA"));
}

// The scanner keeps one entry per address and name, so AA counts twice and CC brings the total to
// the limit of four, which ends the scan without waiting. The queue must then hold each address
// once, or the second AA would be refused as a duplicate connection.
TEST_F(GattConnectorTest, AnAddressReportedUnderTwoNamesIsQueuedOnce) {
    Start("", -1);
    Send("Initialized");
    Discovered("AA", "First");
    Discovered("AA", "Second");
    Discovered("BB", "");
    Discovered("CC", "");
    ASSERT_EQ(gatt.Count("ConnectToPeripheral AA"), 1u);
    Candidate("AA");
    Candidate("BB");
    EXPECT_THAT(gatt.CountOf("ConnectToPeripheral"), 3u);
    EXPECT_FALSE(Logged("[GattConnection] Connection to this address exists"));
}

TEST_F(GattConnectorTest, CandidatesConnectOneAfterAnotherAndTheFirstAcceptedWins) {
    Start("", -1);
    Send("Initialized");
    Discovered("AA", "");
    Discovered("BB", "");
    // Two devices are below the limit of four, so only the time-out can end this scan.
    AdvanceMs(3000);
    EXPECT_EQ(gatt.Count("ConnectToPeripheral AA"), 1u);
    EXPECT_EQ(gatt.Count("ConnectToPeripheral BB"), 0u);
    Candidate("AA");
    EXPECT_EQ(gatt.Count("ConnectToPeripheral BB"), 1u);
    Candidate("BB");

    Notify("AA", kOutput, {1});
    EXPECT_THAT(Accepted(), ElementsAre("AA"));
    EXPECT_TRUE(connector->Completed());
    // Accepting AA disconnects every other candidate, here BB, but leaves the winner alone.
    EXPECT_EQ(gatt.Count("DisconnectPeripheral BB"), 1u);
    EXPECT_EQ(gatt.CountOf("DisconnectPeripheral"), 1u);

    // The second finds the set empty and is not reported.
    Notify("BB", kOutput, {2});
    EXPECT_THAT(Accepted(), ElementsAre("AA"));

    Notify("AA", kOutput, {3});
    // Only what arrives after the acceptance reaches the subscription: the 1 that decided for AA
    // and the 2 from BB are both absent.
    EXPECT_THAT(Received(), ElementsAre(3));

    // The loser's disconnection starts no scan: the connector has completed.
    DisconnectedReport("BB");
    EXPECT_EQ(Scans(), 1u);
}

// The second stop finds nothing left to disconnect. Each later disconnection report then ends in
// "No bluetooth device was found" instead of a new scan, hence two such lines for two candidates.
TEST_F(GattConnectorTest, StopAndDisconnectDisconnectsEachCandidateOnceAndScansNoMore) {
    Start("", -1);
    Send("Initialized");
    Discovered("AA", "");
    Discovered("BB", "");
    AdvanceMs(3000);
    Candidate("AA");
    Candidate("BB");

    connector->StopAndDisconnect();
    connector->StopAndDisconnect();
    EXPECT_EQ(gatt.Count("DisconnectPeripheral AA"), 1u);
    EXPECT_EQ(gatt.Count("DisconnectPeripheral BB"), 1u);

    DisconnectedReport("AA");
    DisconnectedReport("BB");
    EXPECT_EQ(CountLogged("[GattConnector] No bluetooth device was found"), 2u);
    EXPECT_EQ(Scans(), 1u);

    // An acceptance after the stop is not reported.
    Notify("AA", kOutput, {1});
    EXPECT_THAT(Accepted(), IsEmpty());
}

// The stop comes while AA is still connecting and BB waits in the queue. AA's progress would
// normally bring BB's turn, so this checks that the stop also discards what was queued.
TEST_F(GattConnectorTest, ReportsAfterStopAndDisconnectConnectNothingNew) {
    Start("", -1);
    Send("Initialized");
    Discovered("AA", "");
    Discovered("BB", "");
    AdvanceMs(3000);
    ASSERT_EQ(gatt.Count("ConnectToPeripheral AA"), 1u);
    connector->StopAndDisconnect();
    Candidate("AA");
    Notify("AA", kOutput, {1});
    // Longer than the connection time-out of 25000 and the longest scan of 35000, so a timer left
    // running would show itself.
    AdvanceMs(100000);
    EXPECT_EQ(gatt.Count("ConnectToPeripheral BB"), 0u);
    EXPECT_THAT(Accepted(), IsEmpty());
    EXPECT_EQ(Scans(), 1u);
}

// What destruction has to undo depends on the phase: during a scan it sends only StopScan, and
// with a candidate connected only DisconnectPeripheral, because that scan is already over. Reports
// and timers afterwards must cause no further calls.
TEST_F(GattConnectorTest, DestroyingAConnectorStopsItsScanAndDisconnectsItsCandidates) {
    Start("", -1);
    Send("Initialized");
    gatt.TakeCalls();
    connector.reset();
    EXPECT_THAT(gatt.TakeCalls(), ElementsAre("StopScan"));
    Discovered("AA", "");
    AdvanceMs(100000);
    EXPECT_THAT(gatt.TakeCalls(), IsEmpty());

    Start("", -1);
    Send("Initialized");
    Discovered("BB", "");
    AdvanceMs(3000);
    Candidate("BB");
    gatt.TakeCalls();
    connector.reset();
    EXPECT_THAT(gatt.TakeCalls(), ElementsAre("DisconnectPeripheral BB"));
    DisconnectedReport("BB");
    AdvanceMs(100000);
    EXPECT_THAT(gatt.Calls(), IsEmpty());
}

// The end of a scan on the timer thread against a stop on the main thread: whichever comes first, no
// candidate is left connected.
TEST_F(GattConnectorTest, StopAndDisconnectRacingTheEndOfAScanLeavesNoCandidate) {
    // At Info the Trace and Debug lines of 300 rounds are not written.
    Kavu::KavuLogger::SetGlobalLevel(Kavu::LogLevel::Info);
    for (int round = 0; round < 300; ++round) {
        // A fresh address for each round keeps its call counts apart from those of earlier rounds.
        const std::string address = "R" + std::to_string(round);
        Start("", -1);
        Send("Initialized");
        Discovered(address, "");
        // The second argument runs from 0 to 23600 in steps of 400 and starts again after 60
        // rounds, so each value is used five times.
        AdvanceMsRacing(3000, round % 60 * 400, [&] { connector->StopAndDisconnect(); });
        // If the stop came first there is no connection and nothing to check. If the scan's end
        // came first, the candidate must have been disconnected exactly once.
        if (gatt.Count("ConnectToPeripheral " + address) == 1) {
            EXPECT_EQ(gatt.Count("DisconnectPeripheral " + address), 1u) << address;
        }
        DisconnectedReport(address);
    }
    EXPECT_THAT(Accepted(), IsEmpty());
}

// A log sink on the scan's timer thread stops the connector while the next candidate is being made.
TEST_F(GattConnectorTest, AStopFromALogSinkBetweenTheEndOfAScanAndANewCandidateConnectsNothing) {
    Start("", -1);
    Send("Initialized");
    Discovered("AA", "");
    Kavu::KavuLogger::SetPluginOutput([this](std::string_view line) {
        if (line == "[GattConnector] GattConnection(AA)") connector->StopAndDisconnect();
    });
    AdvanceMs(3000);
    // The sink captures this test object, so it must be removed before the test ends.
    Kavu::KavuLogger::SetPluginOutput(nullptr);
    // The stop arrived before the candidate asked the backend to connect, so there is no link and
    // nothing to disconnect either.
    EXPECT_EQ(gatt.CountOf("ConnectToPeripheral"), 0u);
    EXPECT_EQ(gatt.CountOf("DisconnectPeripheral"), 0u);
}

// A candidate that declined, or sent what the acceptor cannot read, stays connected and judged until its
// time-out; once every candidate of the batch gave such a verdict the search goes on at once, and a later
// acceptance by the same candidate still wins.
TEST_F(GattConnectorTest, ABatchJudgedAgainstScansAgainAtOnceAndItsCandidatesMayStillWin) {
    // The first byte: 0 declines, 1 cannot be read, 2 accepts.
    const struct {
        const char* address;
        std::uint8_t verdict;
    } rows[] = {{"AA", 0}, {"BB", 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.address);
        Start("watch", -1, [](Bytes data) {
            // The exception passes through the connector to whoever delivered the notification,
            // which is why Notify throws for this row. It still has to count as a verdict against
            // the candidate.
            if (data[0] == 1) throw std::runtime_error("Bytes are not a valid Update");
            return data[0] == 2;
        });
        Send("Initialized");
        Discovered(row.address, "Watch");
        Candidate(row.address);
        // Read just before the verdict, so the check below measures only the scan that the verdict
        // starts.
        const std::size_t scans = Scans();
        if (row.verdict == 1)
            EXPECT_ANY_THROW(Notify(row.address, kOutput, {row.verdict}));
        else
            Notify(row.address, kOutput, {row.verdict});
        EXPECT_EQ(Scans(), scans + 1);
        EXPECT_EQ(gatt.CountOf("DisconnectPeripheral"), 0u);
        // The next scan is already running at this point, and the same link can still win with a
        // new notification.
        Notify(row.address, kOutput, {2});
        ASSERT_FALSE(Accepted().empty());
        // Acceptances of earlier rounds stay in the list, so only the last entry belongs to this
        // one.
        EXPECT_EQ(Accepted().back(), row.address);
        // Destroyed before its calls are dropped, so that the next round starts with neither a
        // live connector nor an old record.
        connector.reset();
        gatt.TakeCalls();
    }
}

TEST_F(GattConnectorTest, WithoutAnOverallTimeoutItScansOn) {
    Start("watch", -1);
    Send("Initialized");
    // The first four scans take 45000 ms together and the later ones 35000 each, so 19 scans end
    // within this span and a twentieth is running.
    AdvanceMs(600000);
    EXPECT_GT(Scans(), 15u);
    EXPECT_FALSE(Logged("[GattConnector] Device scan timed out"));
    EXPECT_FALSE(Logged("[GattConnector] No bluetooth device was found"));
}

// The limit is looked at only when a scan ends. The first scan ends at 3000, before the limit of
// 5000, and starts one of 6000. That one runs past the limit to 9000, and its end logs the
// time-out and starts nothing more.
TEST_F(GattConnectorTest, TheOverallTimeoutOnlyStopsFurtherScans) {
    Start("watch", 5000);
    Send("Initialized");
    AdvanceMs(3000);
    EXPECT_EQ(Scans(), 2u);
    AdvanceMs(2000);
    EXPECT_FALSE(Logged("[GattConnector] Device scan timed out"));
    AdvanceMs(4000);
    EXPECT_TRUE(Logged("[GattConnector] Device scan timed out"));
    AdvanceMs(100000);
    EXPECT_EQ(Scans(), 2u);
}

TEST_F(GattConnectorTest, ACandidateConnectingWhenTheTimeoutExpiresCanStillWin) {
    Start("watch", 5000);
    Send("Initialized");
    Discovered("AA", "Watch");
    // AA ended the scan at once and is connecting. The overall limit of 5000 passes meanwhile, but
    // the candidate keeps its own 25000 ms.
    AdvanceMs(6000);
    Candidate("AA");
    Notify("AA", kOutput, {1});
    EXPECT_THAT(Accepted(), ElementsAre("AA"));
}

// Left open by the system: a zero overall time-out has expired before the backend is ready.
TEST_F(GattConnectorTest, AZeroOverallTimeoutNeverScans) {
    Start("watch", 0);
    Send("Initialized");
    EXPECT_EQ(Scans(), 0u);
    EXPECT_TRUE(Logged("[GattConnector] No bluetooth device was found"));
}

TEST_F(GattConnectorTest, BackendErrorsAreLoggedAndChangeNothing) {
    Start("watch", -1);
    Send("Error~boom");
    EXPECT_TRUE(Logged("[GattConnector] BLE error: boom"));
    // The error did not end the connector: it still waits for "Initialized" and then scans as
    // usual.
    Send("Initialized");
    EXPECT_EQ(Scans(), 1u);
}

// A backend that answers at once comes back into the connector on the same thread, while it holds its
// queue lock (connecting) and its set lock (accepting).
TEST_F(GattConnectorTest, ABackendAnsweringAtOnceIsAcceptedWithinConstruction) {
    gatt.Answer("Initialize",
                [](const ScriptedGatt::Args&) { return std::vector<std::string>{"Initialized"}; });
    gatt.Answer("ScanForPeripheralsWithServices", [](const ScriptedGatt::Args&) {
        return std::vector<std::string>{"DiscoveredPeripheral~AA~My Watch"};
    });
    AnswerConnectionsAtOnce();
    // Initialising, scanning, connecting and accepting all happen inside this call, each step
    // nested in the backend's answer to the one before.
    Start("watch", -1);
    EXPECT_THAT(Accepted(), ElementsAre("AA"));
    EXPECT_TRUE(connector->Completed());
    Notify("AA", kOutput, {7});
    EXPECT_THAT(Received(), ElementsAre(7));
}

TEST_F(GattConnectorTest, StoppingWithABackendThatReportsDisconnectionsAtOnceScansNoMore) {
    gatt.Answer("Initialize",
                [](const ScriptedGatt::Args&) { return std::vector<std::string>{"Initialized"}; });
    // Four nameless devices meet the limit for an empty fragment, so the scan ends inside its own
    // start.
    gatt.Answer("ScanForPeripheralsWithServices", [](const ScriptedGatt::Args&) {
        return std::vector<std::string>{"DiscoveredPeripheral~AA~", "DiscoveredPeripheral~BB~",
                                        "DiscoveredPeripheral~CC~", "DiscoveredPeripheral~DD~"};
    });
    gatt.Answer("ConnectToPeripheral", [](const ScriptedGatt::Args& args) {
        return std::vector<std::string>{"ConnectedPeripheral~" + args[0]};
    });
    gatt.Answer("DisconnectPeripheral", [](const ScriptedGatt::Args& args) {
        return std::vector<std::string>{"DisconnectedPeripheral~" + args[0]};
    });
    Start("", -1);
    EXPECT_EQ(gatt.CountOf("ConnectToPeripheral"), 4u);

    // Each disconnection is reported back while the connector is still working through its
    // candidates. All four must nevertheless be disconnected once, and none of the reports may
    // start a scan.
    connector->StopAndDisconnect();
    EXPECT_EQ(gatt.CountOf("DisconnectPeripheral"), 4u);
    EXPECT_EQ(CountLogged("[GattConnector] No bluetooth device was found"), 4u);
    EXPECT_EQ(Scans(), 1u);
}

TEST_F(GattConnectorTest, AScanTimeoutGoesOnIntoConnectingOnTheTimerThread) {
    AnswerConnectionsAtOnce();
    Start("", -1);
    Send("Initialized");
    Discovered("AA", "");
    // One device stays below the limit, so the timer thread ends the scan. The backend answers
    // each following step on that same thread, so the acceptance arrives there too.
    AdvanceMs(3000);
    EXPECT_THAT(Accepted(), ElementsAre("AA"));
    EXPECT_NE(AcceptedOn(), std::this_thread::get_id());
}

class GattConnectorLogLevels : public LogLevelFixture {
protected:
    // Passes no callbacks, because only log lines are examined. The caller holds the sole
    // reference to the connector, and leaving its block destroys it before the next one starts.
    std::shared_ptr<GattConnector> Start(std::string name, std::int64_t timeout) {
        auto subscriptions = std::make_shared<std::vector<Subscription>>();
        subscriptions->emplace_back(std::string(kService), std::string(kOutput), nullptr);
        return GattConnector::Create({}, std::move(name), subscriptions, {},
                                     std::chrono::milliseconds{timeout}, {});
    }
};

TEST_P(GattConnectorLogLevels, EachLineHasItsLevel) {
    {
        const auto connector = Start("", -1);
        Send("Error~boom");
        Send("Initialized");
        // The first scan ends empty and logs that it scans again, for 6000 ms this time. AA and BB
        // are found in that second scan, AA is lost with BB remaining, and BB is accepted.
        AdvanceMs(3000);
        Discovered("AA", "");
        Discovered("BB", "");
        AdvanceMs(6000);
        Send("ConnectedPeripheral~AA");
        DisconnectedReport("AA");
        Peripheral("BB", {kOutput});
        Notify("BB", kOutput, {1});
    }
    {
        const auto connector = Start("watch", 1000);
        // The limit of 1000 has passed when the first scan ends at 3000, which gives the time-out
        // line. The zero limit in the block below gives the line saying no device was found.
        Send("Initialized");
        AdvanceMs(3000);
    }
    {
        const auto connector = Start("watch", 0);
        Send("Initialized");
    }
    ExpectLevels({
        {"[GattConnector] BLE error: boom", Kavu::LogLevel::Error},
        {"[GattConnector] OnScanFinish", Kavu::LogLevel::Trace},
        {"[GattConnector] No new devices found. Scanning again", Kavu::LogLevel::Debug},
        {"[GattConnector] ConnectNext", Kavu::LogLevel::Trace},
        {"[GattConnector] GattConnection(AA)", Kavu::LogLevel::Trace},
        {"[GattConnector] GattConnection(BB)", Kavu::LogLevel::Trace},
        {"[GattConnector] OnDeclined AA. 1 remain.", Kavu::LogLevel::Trace},
        {"[GattConnector] Remains: BB", Kavu::LogLevel::Verbose},
        {"[GattConnector] OnAccepted", Kavu::LogLevel::Trace},
        {"[GattConnector] Device scan timed out", Kavu::LogLevel::Debug},
        {"[GattConnector] No bluetooth device was found", Kavu::LogLevel::Info},
    });
}

// Runs the whole sequence once for each level in kLogLevels.
INSTANTIATE_TEST_SUITE_P(Levels, GattConnectorLogLevels, ::testing::ValuesIn(kLogLevels), LevelName);

}  // namespace
