/*
 * Follows a watch from scan to disconnection against a recorded Gatt and simulated peers. Connect
 * starts an attempt, Offer brings a peer forward as a candidate, and the candidate's first
 * notification is judged: it is either accepted, which connects the watch, or declined, which
 * leaves the candidate waiting for its next one. Only notifications after the accepted one are
 * decoded into events. The tests read the outcome from IsConnected, from the calls on gatt and
 * from the journal, which TakeJournal empties.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "sdk/client/protocol/ParseError.h"
#include "tests/client/protocol/Bytes.h"
#include "tests/client/watch/WatchFixture.h"

namespace {

using Kavu::Proto::Update;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One first notification, given as hex text, and whether the watch should be connected after it.
struct JudgeCase {
    const char* name;
    const char* notification;
    bool accepted;
};

// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const JudgeCase& c, std::ostream* os) {
    *os << c.name;
}

// A disconnect signal declines the candidate wherever it stands, alone or among others, packed or
// not. Without one the candidate is accepted, even if the notification has no signals at all.
const JudgeCase kJudgeCases[] = {
    {"NoSignals", "38 05", true},
    {"ConnectApprovedOnly", "32 01 02", true},
    {"IgnoredSignals", "32 04 00 02 03 07", true},
    {"GestureIsNotDecoded", "12 02 08 01", true},
    {"Disconnect", "32 01 01", false},
    {"DisconnectAmongOthers", "32 03 02 01 03", false},
    {"DisconnectUnpacked", "30 01", false},
    {"DisconnectUnpackedAfterPacked", "32 01 02 30 01", false},
};

class WatchAcceptorTest : public WatchFixture, public ::testing::WithParamInterface<JudgeCase> {};

TEST_P(WatchAcceptorTest, JudgesBySignalsAndDecodesNothingJudged) {
    Connect();
    Offer(peer);
    peer.Notify(Hex(GetParam().notification));
    EXPECT_EQ(watch->IsConnected(), GetParam().accepted);
    if (GetParam().accepted) {
        // Also holds for GestureIsNotDecoded: the accepted notification has a gesture in it, yet
        // "connected" is the only entry.
        EXPECT_THAT(TakeJournal(), ElementsAre("connected"));
        return;
    }
    EXPECT_THAT(TakeJournal(), IsEmpty());
    // A declined candidate stays connected and its next notification is judged again.
    peer.Notify(Approval());
    // There was no new Connect or Offer in between, so the same attempt must have gone on after
    // the decline.
    EXPECT_THAT(TakeJournal(), ElementsAre("connected"));
}

// The case names become part of the test names, so they must be unique and made up of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(FirstNotifications, WatchAcceptorTest, ::testing::ValuesIn(kJudgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

using WatchConnectTest = WatchFixture;

TEST_F(WatchConnectTest, ScansForTheAdvertisedServiceWithTheTimeout) {
    Connect();
    EXPECT_EQ(gatt.CountOf("ScanForPeripheralsWithServices"), 1u);
    // The trailing space makes the whole UUID match, not just the beginning of a longer one.
    EXPECT_TRUE(gatt.Calls().back().starts_with("ScanForPeripheralsWithServices " +
                                                Kavu::GattServices::InteractionServiceUUID + " "));
    EXPECT_TRUE(clock.Scheduled(std::chrono::milliseconds{kTimeoutMs}));
}

TEST_F(WatchConnectTest, PicksCandidatesByName) {
    Connect("kavu");
    WatchPeer other("BB:00:00:00:00:02");
    other.Advertise("Fitness Band");
    // The name matches "kavu" inside a longer text and in different case. One connection in total
    // and one to this peer together show that the other device was left alone.
    peer.Advertise("My KAVU watch");
    EXPECT_EQ(gatt.CountOf("ConnectToPeripheral"), 1u);
    EXPECT_EQ(gatt.Count("ConnectToPeripheral " + peer.Address()), 1u);
}

TEST_F(WatchConnectTest, SubscribesToTheOutputCharacteristic) {
    Connect();
    Offer(peer);
    EXPECT_EQ(
        gatt.Count("SubscribeCharacteristicWithDeviceAddress " + peer.Address() + " " +
                   Kavu::GattServices::ProtobufServiceUUID + " " + Kavu::GattServices::ProtobufOutputUUID),
        1u);
}

TEST_F(WatchConnectTest, UnparsableJudgedNotificationThrowsAndTheNextIsJudged) {
    Connect();
    Offer(peer);
    // The parse error comes out through Notify to whoever delivered the bytes. It doesn't end the
    // attempt, so the approval below still connects.
    EXPECT_THROW(peer.Notify(Hex("32 05 01")), Kavu::Proto::ParseError);
    EXPECT_FALSE(watch->IsConnected());
    peer.Notify(Approval());
    EXPECT_THAT(TakeJournal(), ElementsAre("connected"));
}

TEST_F(WatchConnectTest, NotificationAfterTheJudgedOneIsDecoded) {
    Connect();
    Offer(peer);
    peer.Notify(Hex("12 02 08 01"));
    // The same bytes as before: the first delivery is used up by the judging, and only this one
    // gives "gesture 1".
    peer.Notify(Hex("12 02 08 01"));
    EXPECT_THAT(TakeJournal(), ElementsAre("connected", "gesture 1"));
}

TEST_F(WatchConnectTest, DisconnectWhileConnectingStopsTheAttempt) {
    Connect();
    Offer(peer);
    watch->Disconnect();
    // During an attempt the candidate's link is dropped at once, without waiting for a report.
    EXPECT_EQ(gatt.Count("DisconnectPeripheral " + peer.Address()), 1u);
    // The stopped connector hands on no acceptance.
    peer.Notify(Approval());
    EXPECT_FALSE(watch->IsConnected());
    EXPECT_THAT(TakeJournal(), IsEmpty());
}

TEST_F(WatchConnectTest, DisconnectWhenConnectedWaitsForTheReport) {
    AcceptPeer();
    watch->Disconnect();
    EXPECT_EQ(gatt.Count("DisconnectPeripheral " + peer.Address()), 1u);
    // The request alone changes nothing; the watch counts as connected until the platform reports
    // the loss.
    EXPECT_TRUE(watch->IsConnected());
    peer.ReportDisconnected();
    EXPECT_FALSE(watch->IsConnected());
    EXPECT_THAT(TakeJournal(), ElementsAre("disconnected"));
}

// The platform keeps one disconnect callback, so the accepted, most recent connection also hears of an
// older candidate going away.
TEST_F(WatchConnectTest, ReportForAnotherAddressChangesNothing) {
    WatchPeer older("BB:00:00:00:00:02");
    Connect();
    Offer(older);
    older.Notify(Hex("32 01 01"));
    Connect();
    Offer(peer);
    peer.Notify(Approval());
    // Gives the watch an acceleration value, so that the check below can tell whether the older
    // peer's report cleared its state. TakeJournal then drops everything written so far.
    Update frame;
    AddFrame(frame, kDistinctFrame);
    peer.Notify(frame);
    TakeJournal();

    older.ReportDisconnected();
    EXPECT_TRUE(watch->IsConnected());
    EXPECT_TRUE(watch->Acceleration());
    EXPECT_THAT(TakeJournal(), IsEmpty());

    peer.ReportDisconnected();
    EXPECT_FALSE(watch->IsConnected());
    EXPECT_THAT(TakeJournal(), ElementsAre("disconnected"));
}

// The winner's disconnect report comes after a later candidate of its batch started connecting.
TEST_F(WatchConnectTest, TheWinnersLinkLossIsHeardAfterALaterCandidateStartedConnecting) {
    WatchPeer later("BB:00:00:00:00:02");
    Connect("");
    peer.Advertise();
    later.Advertise();
    clock.Advance(std::chrono::seconds(3));
    peer.ComeUp();
    // Makes sure that the later candidate really started connecting before the winner is approved;
    // otherwise the test could pass without the case it is meant for.
    ASSERT_EQ(gatt.Count("ConnectToPeripheral " + later.Address()), 1u);
    peer.Notify(Approval());
    ASSERT_TRUE(watch->IsConnected());
    // A report for the losing candidate must not end the connection, nor use up the callback that
    // the winner's report needs afterwards.
    later.ReportDisconnected();
    EXPECT_TRUE(watch->IsConnected());

    peer.ReportDisconnected();
    EXPECT_FALSE(watch->IsConnected());
    EXPECT_THAT(TakeJournal(), ElementsAre("connected", "disconnected"));
}

// Where in an attempt the owner calls Connect a second time.
struct SecondConnect {
    const char* name;
    int afterStep;  // 0 scanning, 1 advertised, 2 link up, 3 declined once, 4 accepted
};

void PrintTo(const SecondConnect& c, std::ostream* os) {
    *os << c.name;
}

class WatchSecondConnectTest : public WatchFixture, public ::testing::WithParamInterface<SecondConnect> {};

TEST_P(WatchSecondConnectTest, EndsWithAConnectedWatchThatVibratesAndDisconnects) {
    // Indexed by afterStep. The first step is empty because scanning has already begun with the
    // call to Connect.
    const std::vector<std::function<void()>> steps{
        [] {},
        [this] { peer.Advertise(); },
        [this] { peer.ComeUp(); },
        [this] { peer.Notify(Hex("32 01 01")); },
        [this] { peer.Notify(Approval()); },
    };
    Connect();
    for (int step = 0; step <= GetParam().afterStep; ++step) steps[step]();
    // With afterStep 2, steps 0 to 2 come before this call and only step 4 after it. With
    // afterStep 4 all five steps have run and the loop below has nothing left to do.
    Connect();
    // The rest of the way, without the declined notification.
    for (int step = GetParam().afterStep + 1; step < static_cast<int>(steps.size()); ++step)
        if (step != 3) steps[step]();
    ASSERT_TRUE(watch->IsConnected());
    // Counted over both Connect calls, so the second one must not connect to the same candidate
    // again.
    EXPECT_EQ(gatt.Count("ConnectToPeripheral " + peer.Address()), 1u);
    // Empties the recorded calls, so the counts below cover only the vibration and the
    // disconnection.
    gatt.TakeCalls();
    watch->Vibrate(100, 1.0f);
    EXPECT_EQ(gatt.CountOf("WriteCharacteristic"), 1u);
    watch->Disconnect();
    EXPECT_EQ(gatt.Count("DisconnectPeripheral " + peer.Address()), 1u);
    peer.ReportDisconnected();
    EXPECT_FALSE(watch->IsConnected());
    // A single "connected" shows that the second Connect didn't lead to a second acceptance.
    EXPECT_THAT(TakeJournal(), ElementsAre("connected", "disconnected"));
}

INSTANTIATE_TEST_SUITE_P(Moments, WatchSecondConnectTest,
                         ::testing::Values(SecondConnect{"WhileScanning", 0},
                                           SecondConnect{"WhileTheCandidateConnects", 1},
                                           SecondConnect{"WhileTheCandidateIsJudged", 2},
                                           SecondConnect{"AfterADeclinedNotification", 3},
                                           SecondConnect{"WhenConnected", 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WatchConnectTest, ReconnectsAfterADisconnection) {
    // The journal starts without a "connected" entry for this first acceptance, so the one
    // expected at the end belongs to the reconnection.
    AcceptPeer();
    peer.ReportDisconnected();
    Connect();
    Offer(peer);
    peer.Notify(Approval());
    EXPECT_TRUE(watch->IsConnected());
    EXPECT_THAT(TakeJournal(), ElementsAre("disconnected", "connected"));
}

// The connector and the connections outlive the watch until the platform reports the disconnection.
TEST_F(WatchConnectTest, LateCallbacksAfterTheWatchIsGone) {
    WatchPeer candidate("BB:00:00:00:00:02");
    AcceptPeer();
    // Called while peer is still connected, so the watch goes away with both an accepted
    // connection and a new attempt behind it.
    Connect();
    watch.reset();
    Offer(candidate);
    candidate.Notify(Approval());
    Update frame;
    AddFrame(frame, kDistinctFrame);
    AddGesture(frame, 1);
    // Carries a frame and a gesture over the accepted connection. With the watch gone, neither
    // these nor the approval and the reports around them may reach the journal.
    peer.Notify(frame);
    peer.ReportDisconnected();
    candidate.ReportDisconnected();
    EXPECT_THAT(TakeJournal(), IsEmpty());
}

}  // namespace
