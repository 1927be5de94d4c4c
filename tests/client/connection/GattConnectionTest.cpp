/*
 * Drives GattConnection through its whole life by sending it platform messages as text and moving
 * virtual time by hand. Each test creates connections, sends reports in a chosen order, then
 * compares three records: the requests that reached the scripted backend, the SDK's log lines, and
 * the callbacks noted in events. The usual path is connect, service and characteristic reports, a
 * match that requests the MTU, an MTU answer that starts subscribing, then notifications that lead
 * to acceptance. A receiver must exist before a message is sent, so both fixtures create one in
 * SetUp. The closing parameterised suite replays one scenario at each log level.
 */
#include "sdk/client/connection/GattConnection.h"
#include "sdk/client/transport/GattImpl.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "sdk/client/transport/JavaThreadAttacher.h"
#include "tests/client/connection/ConnectionFixture.h"

using namespace std::chrono_literals;

namespace {

using Kavu::GattConnection;
using Kavu::Subscription;
using Kavu::SubscriptionList;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Differs from the other characteristics in digits five to eight, the part the recorded data
// events show, so its data reads as "data dddd ...".
constexpr std::string_view kSecond = "0000dddd-0000-1000-8000-00805f9b34fb";

// Gathers the callbacks of all connections of a test in one list, so a test can check the order
// between connections as well as within one. The callbacks hold a pointer to the fixture and
// append to that list.
class ConnectionTest : public ConnectionFixture {
protected:
    using ConnectionFixture::ConnectionFixture;

    // Creating the receiver records no backend call, which lets tests compare the complete call
    // list and find "ConnectToPeripheral AA" as its only entry.
    void SetUp() override { CreateReceiver(); }

    // What the callbacks saw, in order ("accepted AA", "disconnect AA", "data <characteristic> <first
    // byte>").
    std::vector<std::string> events;

    // Builds one subscription under kService for each characteristic, in the order given. The
    // callbacks keep a string_view and not a copy, so the characters passed in must outlive the
    // connection; the constants used here do.
    SubscriptionList Subscriptions(std::vector<std::string_view> characteristics) {
        auto list = std::make_shared<std::vector<Subscription>>();
        for (const std::string_view characteristic : characteristics)
            list->emplace_back(std::string(kService), std::string(characteristic),
                               [this, characteristic](Bytes data) {
                                   // The four characters from index 4 identify the characteristic:
                                   // "0000bbbb-..." is noted as "bbbb". Only the first byte is
                                   // kept, as a number, so {4} gives "data bbbb 4", and an empty
                                   // payload gives -1 where reading data[0] would be invalid.
                                   events.push_back("data " + std::string(characteristic.substr(4, 4)) + " " +
                                                    std::to_string(data.empty() ? -1 : data[0]));
                               });
        return list;
    }

    // Creates a connection and starts it with recording callbacks. By default there is no acceptor
    // and the time-out is 25 seconds, a length several tests advance by exactly. The tag is put
    // before each lifecycle event, so two connections to one address can be told apart; data
    // events carry no tag.
    std::shared_ptr<GattConnection> Connect(
        const std::string& address, SubscriptionList subscriptions, GattConnection::Acceptor acceptor = {},
        std::chrono::milliseconds timeout = std::chrono::milliseconds{25000}, const std::string& tag = "") {
        auto connection =
            std::make_shared<GattConnection>(address, std::move(subscriptions), std::move(acceptor));
        // Makes a callback for one kind of event. The inner lambda copies tag and what because it
        // runs long after this function and its locals are gone.
        auto note = [this, tag](std::string what) {
            return [this, tag, what](const std::shared_ptr<GattConnection>& c) {
                events.push_back(tag + what + " " + c->Address());
            };
        };
        // The connected callback comes last, after the time-out, although it is the first to run
        // in a normal connection. Callbacks may also run inside this call: a duplicate address
        // notes its disconnect before Connect returns.
        connection->Connect(note("accepted"), note("disconnect"), timeout, note("connected"));
        return connection;
    }
};

using GattConnectionTest = ConnectionTest;

TEST_F(GattConnectionTest, ConnectRegistersAndAsksThePlatform) {
    const auto connection = Connect("AA", Subscriptions({kOutput}));
    // The request goes out during Connect itself, while the connected event below needs the
    // platform's report.
    EXPECT_THAT(gatt.Calls(), ElementsAre("ConnectToPeripheral AA"));
    Send("ConnectedPeripheral~AA");
    EXPECT_THAT(events, ElementsAre("connected AA"));
    EXPECT_TRUE(Logged("[GattConnection] connected to AA"));
    EXPECT_EQ(connection->Address(), "AA");
}

// Sends the reports one by one and leaves the MTU request unanswered, so the counts show the
// effect of discovery alone.
TEST_F(GattConnectionTest, RepeatedCharacteristicReportRequestsTheMtuOnce) {
    const auto connection = Connect("AA", Subscriptions({kOutput}));
    const std::string report =
        "DiscoveredCharacteristic~AA~" + std::string(kService) + "~" + std::string(kOutput);
    Send("DiscoveredService~AA~" + std::string(kService));
    Send(report);
    Send(report);
    // The subscription list has a single pair, so the first report completes the match. The repeat
    // must add neither a log line nor a request, hence counts of exactly one.
    EXPECT_TRUE(connection->IsMatch());
    EXPECT_EQ(gatt.Count("RequestMtu AA 512"), 1u);
    EXPECT_EQ(CountLogged("[GattConnection] Connected device is a match: AA."), 1u);
    EXPECT_EQ(
        CountLogged("[GattConnection] Discovered relevant characteristic " + std::string(kOutput) + " (AA)"),
        1u);

    // A service report starts its characteristics afresh; the match stands.
    Send("DiscoveredService~AA~" + std::string(kService));
    // After the new service report the same characteristic counts as newly found, so its line goes
    // from one to two, while the MTU request stays at one because the match was already made.
    Send(report);
    EXPECT_EQ(
        CountLogged("[GattConnection] Discovered relevant characteristic " + std::string(kOutput) + " (AA)"),
        2u);
    EXPECT_EQ(gatt.Count("RequestMtu AA 512"), 1u);
}

TEST_F(GattConnectionTest, MatchNeedsEveryServiceAndCharacteristicPair) {
    struct Case {
        std::vector<std::pair<std::string_view, std::string_view>> reported;
        bool match;
    };
    const std::string_view other = "0000eeee-0000-1000-8000-00805f9b34fb";
    // Both subscribed characteristics must be reported under kService. The cases are one pair
    // missing, both characteristics under the wrong service, one right pair with the other under
    // the wrong service, and both right but in the reverse of the subscription order. The third
    // would pass if characteristics were compared without their service.
    const Case cases[] = {
        {{{kService, kOutput}}, false},
        {{{other, kOutput}, {other, kSecond}}, false},
        {{{kService, kSecond}, {other, kOutput}}, false},
        {{{kService, kSecond}, {kService, kOutput}}, true},
    };
    int device = 0;
    for (const Case& c : cases) {
        // A fresh address for each case, DEV1 to DEV4, keeps a connection still registered from an
        // earlier case from turning the next into a duplicate, and lets the request count below be
        // taken per case.
        const std::string address = "DEV" + std::to_string(++device);
        const auto connection = Connect(address, Subscriptions({kOutput, kSecond}));
        // No service report is sent first, and the last case must still match, so a match rests on
        // the characteristic reports alone.
        for (const auto& [service, characteristic] : c.reported)
            Send("DiscoveredCharacteristic~" + address + "~" + std::string(service) + "~" +
                 std::string(characteristic));
        EXPECT_EQ(connection->IsMatch(), c.match) << address;
        EXPECT_EQ(gatt.Count("RequestMtu " + address + " 512"), c.match ? 1u : 0u) << address;
    }
    // Reported under another service, the subscribed characteristic is still named relevant.
    EXPECT_TRUE(
        Logged("[GattConnection] Discovered relevant characteristic " + std::string(kOutput) + " (DEV2)"));
}

// The acceptor takes only a payload starting with 3, so the values 1 to 4 show a notification
// before, at and after acceptance. It counts its calls to prove when it stops being asked.
TEST_F(GattConnectionTest, AcceptorJudgesNotificationsUntilItAccepts) {
    int judged = 0;
    const auto connection = Connect("AA", Subscriptions({kOutput}), [&](Bytes data) {
        ++judged;
        return data[0] == 3;
    });
    Peripheral("AA", {kOutput});
    EXPECT_EQ(gatt.Count("SubscribeCharacteristicWithDeviceAddress AA " + std::string(kService) + " " +
                         std::string(kOutput)),
              1u);

    // Each declined notification is logged, but it neither reaches the subscription's callback nor
    // ends the connection, so events still holds just the connected entry.
    Notify("AA", kOutput, {1});
    Notify("AA", kOutput, {2});
    EXPECT_EQ(CountLogged("[GattConnection] Declining AA due to _acceptor"), 2u);
    EXPECT_FALSE(connection->Accepted());
    EXPECT_THAT(events, ElementsAre("connected AA"));

    // The accepting notification is used up by the decision: "accepted AA" is noted, and no "data
    // bbbb 3" appears.
    Notify("AA", kOutput, {3});
    EXPECT_TRUE(connection->Accepted());
    EXPECT_TRUE(Logged("[GattConnection] Accepting AA due to receiving " + std::string(kOutput)));
    EXPECT_THAT(events, ElementsAre("connected AA", "accepted AA"));

    // Once accepted, data goes straight to the subscription. The judged count stays at 3, for the
    // payloads 1, 2 and 3.
    Notify("AA", kOutput, {4});
    EXPECT_EQ(judged, 3);
    EXPECT_THAT(events, ElementsAre("connected AA", "accepted AA", "data bbbb 4"));

    // Acceptance cancelled the time-out.
    AdvanceMs(60000);
    // The 60 seconds just advanced go well past the default 25, so a time-out still pending would
    // have made a disconnect request by now.
    EXPECT_EQ(gatt.CountOf("DisconnectPeripheral"), 0u);
}

TEST_F(GattConnectionTest, FurtherSubscriptionsWaitForTheNotificationState) {
    const auto connection = Connect("AA", Subscriptions({kOutput, kSecond}));
    Peripheral("AA", {kOutput, kSecond});
    // Both characteristics are known and the MTU is answered, yet just one subscribe request has
    // gone out; the second waits its turn.
    EXPECT_EQ(gatt.CountOf("SubscribeCharacteristicWithDeviceAddress"), 1u);
    Send("DidUpdateNotificationStateForCharacteristic~AA~" + std::string(kOutput));
    EXPECT_TRUE(Logged("[GattConnection] Subscription notify: AA " + std::string(kOutput)));

    Notify("AA", kOutput, {1});
    // Both the state report and a first notification for kOutput have come in by this point, and
    // the request for the second characteristic must have been made exactly once.
    EXPECT_EQ(gatt.Count("SubscribeCharacteristicWithDeviceAddress AA " + std::string(kService) + " " +
                         std::string(kSecond)),
              1u);
    EXPECT_FALSE(connection->Accepted());
    // Data for the second characteristic is delivered although the connection is not yet accepted,
    // so "data dddd 3" comes before "accepted AA" in the final list. The earlier {1} on kOutput
    // leaves no data event.
    Notify("AA", kSecond, {3});

    // Acceptance with several subscriptions waits for the last one to be confirmed; only this
    // report turns Accepted() true.
    Send("DidUpdateNotificationStateForCharacteristic~AA~" + std::string(kSecond));
    EXPECT_TRUE(Logged("[GattConnection] " + std::string(kSecond) + " subscribed"));
    EXPECT_TRUE(Logged("[GattConnection] All subscribed"));
    EXPECT_TRUE(connection->Accepted());
    Notify("AA", kOutput, {4});
    EXPECT_THAT(events, ElementsAre("connected AA", "data dddd 3", "accepted AA", "data bbbb 4"));
}

TEST_F(GattConnectionTest, WithoutSubscriptionsTheFirstCharacteristicMakesAMatch) {
    // With an empty list there is nothing to look for, so even kInput, which no one subscribed to,
    // is enough to match and be accepted without a notification.
    const auto connection = Connect("AA", std::make_shared<std::vector<Subscription>>());
    Peripheral("AA", {kInput});
    EXPECT_TRUE(connection->Accepted());
    EXPECT_TRUE(Logged("[GattConnection] Connected to AA with no subscriptions."));
    EXPECT_THAT(events, ElementsAre("connected AA", "accepted AA"));
    EXPECT_EQ(gatt.CountOf("SubscribeCharacteristicWithDeviceAddress"), 0u);

    // Nothing cancelled the time-out.
    AdvanceMs(25000);
    EXPECT_EQ(gatt.Count("DisconnectPeripheral AA"), 1u);
}

// Its engine ended, or the stack was de-initialised: no disconnection will be reported through it, and
// the next connection to the address connects.
TEST_F(GattConnectionTest, AReceiverThatGoesLetsGoOfTheRegisteredConnections) {
    const auto first = Connect("AA", Subscriptions({kOutput}), {}, 25000ms, "first ");
    Peripheral("AA", {kOutput});
    Notify("AA", kOutput, {1});
    ASSERT_TRUE(first->Accepted());
    // No DisconnectedPeripheral message is sent here. The connection must count as disconnected
    // merely because its receiver went, after one engine step.
    GattImpl::Instance().DestroyReceiver();
    engine.Step();
    EXPECT_TRUE(first->Disconnected());
    CreateReceiver();
    // Disconnecting a connection that has already ended must not send a request, since by then the
    // address may belong to another connection.
    first->Disconnect();
    EXPECT_EQ(gatt.CountOf("DisconnectPeripheral"), 0u);
    const auto second = Connect("AA", Subscriptions({kOutput}), {}, 25000ms, "second ");
    EXPECT_FALSE(Logged("[GattConnection] Connection to this address exists"));
    // One request came from the first connection and one from the second; a stale registration
    // would have kept this at one and logged the duplicate line.
    EXPECT_EQ(gatt.Count("ConnectToPeripheral AA"), 2u);
    Peripheral("AA", {kOutput});
    Notify("AA", kOutput, {1});
    EXPECT_TRUE(second->Accepted());
}

// A duplicate ends at once, as its creator hears, and never touches the registered peer's link.
TEST_F(GattConnectionTest, SecondConnectionToARegisteredAddressEndsAtOnceAndLeavesTheLinkAlone) {
    const auto first = Connect("AA", Subscriptions({kOutput}), {}, 25000ms, "first ");
    const auto second = Connect("AA", Subscriptions({kOutput}), {}, 25000ms, "second ");
    EXPECT_TRUE(Logged("[GattConnection] Connection to this address exists"));
    EXPECT_EQ(gatt.Count("ConnectToPeripheral AA"), 1u);
    // No message has been sent yet, so this event was noted inside the second Connect call. The
    // first connection has no event at this point.
    EXPECT_THAT(events, ElementsAre("second disconnect AA"));
    EXPECT_TRUE(second->Disconnected());
    Peripheral("AA", {kOutput});
    Notify("AA", kOutput, {1});
    EXPECT_THAT(events, ElementsAre("second disconnect AA", "first connected AA", "first accepted AA"));
    EXPECT_FALSE(second->Accepted());
    EXPECT_FALSE(second->IsMatch());

    // Neither its time-out nor a request to disconnect it reaches the first one's link.
    AdvanceMs(25000);
    // Time and an explicit call are tried one after the other, and the single check below covers
    // both.
    second->Disconnect();
    EXPECT_EQ(gatt.CountOf("DisconnectPeripheral"), 0u);
    DisconnectedReport("AA");
    EXPECT_THAT(events, ElementsAre("second disconnect AA", "first connected AA", "first accepted AA",
                                    "first disconnect AA"));

    // Once the first is reported gone, the address may connect again.
    Connect("AA", Subscriptions({kOutput}));
    EXPECT_EQ(gatt.Count("ConnectToPeripheral AA"), 2u);
}

// Disconnected() turns true on the request, without waiting for the platform's report. The log
// line is written for both calls, but only the first reaches the backend.
TEST_F(GattConnectionTest, DisconnectTwiceMakesOneRequest) {
    const auto connection = Connect("AA", Subscriptions({kOutput}));
    connection->Disconnect();
    connection->Disconnect();
    EXPECT_TRUE(connection->Disconnected());
    EXPECT_EQ(CountLogged("[GattConnection] Disconnect AA"), 2u);
    EXPECT_EQ(gatt.Count("DisconnectPeripheral AA"), 1u);
}

TEST_F(GattConnectionTest, TimeoutDisconnectsFromATimerThreadAttachedToJava) {
    // Atomic because the hook below writes these from the timer's thread while the test reads them
    // from its own.
    std::atomic<std::thread::id> attachedOn;
    std::atomic<int> attached{0};
    Kavu::JavaThreadAttacher::SetAttach([&] {
        attachedOn = std::this_thread::get_id();
        ++attached;
    });
    const auto connection = Connect("AA", Subscriptions({kOutput}));
    EXPECT_TRUE(Logged("[GattConnection] Connection timeout set"));
    Send("ConnectedPeripheral~AA");
    // The time-out is tested at its edge: at 24999 ms the connection still stands, and one more
    // millisecond makes the full 25000.
    AdvanceMs(24999);
    EXPECT_FALSE(connection->Disconnected());
    AdvanceMs(1);
    EXPECT_TRUE(connection->Disconnected());
    EXPECT_EQ(gatt.Count("DisconnectPeripheral AA"), 1u);
    EXPECT_TRUE(Logged("[GattConnection] Connection timeout AA"));
    EXPECT_EQ(attached, 1);
    // Different thread ids show that the time-out ran off the test's thread, and the count of one
    // above that it was attached once for its work.
    EXPECT_NE(attachedOn.load(), std::this_thread::get_id());

    DisconnectedReport("AA");
    // The time-out and the platform's later report together give one disconnect event, not two.
    EXPECT_THAT(events, ElementsAre("connected AA", "disconnect AA"));
    // The hook refers to this test's local variables, so it must be cleared before they go out of
    // scope. The checks above are EXPECTs, which do not return early on failure, so this line is
    // still reached.
    Kavu::JavaThreadAttacher::SetAttach({});
}

TEST_F(GattConnectionTest, NoTimeoutUnlessItIsPositive) {
    // Covers zero, the nearest negative value and the negative of the default. The addresses
    // become T0, T-1 and T-25000, so none is a duplicate of another.
    for (const std::chrono::milliseconds timeout : {0ms, -1ms, -25000ms}) {
        const std::string address = "T" + std::to_string(timeout.count());
        Connect(address, Subscriptions({kOutput}), {}, timeout);
        EXPECT_TRUE(Logged("[GattConnection] Connection to " + address + " without timeout"));
    }
    // A whole day, 86,400,000 ms, passes with three connections open, and none may be
    // disconnected.
    AdvanceMs(24 * 3'600'000.0);
    EXPECT_EQ(gatt.CountOf("DisconnectPeripheral"), 0u);
    EXPECT_FALSE(Logged("[GattConnection] Connection timeout set"));
}

// The platform keeps one disconnect and one MTU callback, the most recent connection's; each report still
// reaches the connection registered for its address.
TEST_F(GattConnectionTest, EachReportReachesTheConnectionOfItsAddress) {
    // AA connects first, so BB is the most recent connection when the reports for AA arrive.
    // Handing a report to the latest connection would show up as a "second" event.
    const auto first = Connect("AA", Subscriptions({kOutput}), {}, 25000ms, "first ");
    const auto second = Connect("BB", Subscriptions({kOutput}), {}, 25000ms, "second ");
    Peripheral("AA", {kOutput});
    Peripheral("BB", {kOutput});
    EXPECT_EQ(gatt.CountOf("SubscribeCharacteristicWithDeviceAddress"), 2u);
    Notify("AA", kOutput, {1});
    DisconnectedReport("AA");
    EXPECT_THAT(events, ElementsAre("first connected AA", "second connected BB", "first accepted AA",
                                    "first disconnect AA"));
    EXPECT_TRUE(first->Disconnected());
    EXPECT_FALSE(second->Disconnected());
    EXPECT_TRUE(Logged("[GattConnection] Disconnect callback AA"));

    // No longer registered, or never: nobody is told.
    events.clear();
    DisconnectedReport("AA");
    DisconnectedReport("ZZ");
    EXPECT_THAT(events, IsEmpty());
    EXPECT_EQ(CountLogged("[GattConnection] Disconnect callback AA"), 1u);

    // A new connection to the address: what the old one had subscribed to reaches only the new one.
    const auto third = Connect("AA", Subscriptions({kOutput}), {}, 25000ms, "third ");
    // The third connection has asked for nothing yet, so this notification is neither data for the
    // old subscription nor a reason to accept the new one. Acceptance comes with {3}, after
    // discovery.
    Notify("AA", kOutput, {2});
    EXPECT_THAT(events, IsEmpty());
    Peripheral("AA", {kOutput});
    Notify("AA", kOutput, {3});
    EXPECT_THAT(events, ElementsAre("third connected AA", "third accepted AA"));

    // BB has stayed registered while AA went and came back, and still gets its own report.
    DisconnectedReport("BB");
    EXPECT_THAT(events, ElementsAre("third connected AA", "third accepted AA", "second disconnect BB"));
}

TEST_F(GattConnectionTest, EachMtuAnswerSubscribesItsOwnConnectionOnce) {
    const auto first = Connect("AA", Subscriptions({kOutput}));
    const auto second = Connect("BB", Subscriptions({kOutput}));
    for (const std::string address : {"AA", "BB"}) {
        // The reports are sent by hand because Peripheral would answer the MTU request at once,
        // and here both requests must be open before any answer comes.
        Send("DiscoveredService~" + address + "~" + std::string(kService));
        Send("DiscoveredCharacteristic~" + address + "~" + std::string(kService) + "~" +
             std::string(kOutput));
    }
    EXPECT_EQ(gatt.CountOf("RequestMtu"), 2u);
    // As the editor backends answer: 0 at once, then the platform's value.
    for (const std::string answer : {"MtuChanged~AA~0", "MtuChanged~AA~512", "MtuChanged~BB~512"})
        Send(answer);
    const std::string subscribe = "SubscribeCharacteristicWithDeviceAddress ";
    const std::string rest = " " + std::string(kService) + " " + std::string(kOutput);
    // AA gets two answers, 0 and then 512, but must subscribe once; BB gets one answer and
    // subscribes for itself.
    EXPECT_EQ(gatt.Count(subscribe + "AA" + rest), 1u);
    EXPECT_EQ(gatt.Count(subscribe + "BB" + rest), 1u);
    EXPECT_TRUE(Logged("[GattConnection] AA got MTU 0"));
}

TEST_F(GattConnectionTest, HandlersAddedLaterRunAfterTheConnectorsOne) {
    const auto connection = Connect("AA", Subscriptions({kOutput}));
    // Added after Connect has set the tagged callback, so the expected order is that callback
    // first, then this one.
    connection->OnDisconnect.Add(
        [this](const std::shared_ptr<GattConnection>& c) { events.push_back("watch " + c->Address()); });
    DisconnectedReport("AA");
    EXPECT_THAT(events, ElementsAre("disconnect AA", "watch AA"));
}

TEST_F(GattConnectionTest, ReportsForUnregisteredAddressesAreIgnored) {
    Connect("AA", Subscriptions({kOutput}));
    // Goes through a full discovery and notification for an address nobody connected to. The
    // complete call list then shows that no MTU or subscribe request was made for it.
    Peripheral("ZZ", {kOutput});
    Notify("ZZ", kOutput, {1});
    EXPECT_THAT(events, IsEmpty());
    EXPECT_THAT(gatt.Calls(), ElementsAre("ConnectToPeripheral AA"));
}

TEST_F(GattConnectionTest, SendBytesWritesWithoutResponse) {
    const auto connection = Connect("AA", Subscriptions({kOutput}));
    const std::uint8_t data[] = {0x01, 0x02, 0xAB};
    // The backend records the payload as hex, then its length and the response flag: the bytes 01,
    // 02 and AB give "0102AB 3 false". The connection has not been reported as connected, and the
    // write is still passed on.
    connection->SendBytes(data, std::string(kService), std::string(kInput));
    EXPECT_EQ(gatt.Count("WriteCharacteristic AA " + std::string(kService) + " " + std::string(kInput) +
                         " 0102AB 3 false"),
              1u);
    // This report names only a characteristic and no address, so it cannot be matched to one
    // connection by address.
    Send("DidWriteCharacteristic~" + std::string(kInput));
    EXPECT_TRUE(Logged("[GattConnection] Write succ"));
}

// Uses the fixture that takes its log level from the test parameter. The log lines are the only
// result examined, so the connections get empty callbacks and nothing is recorded in events.
class GattConnectionLogLevels : public LogLevelFixture {
protected:
    void SetUp() override { CreateReceiver(); }
};

// The scenario has to produce the line of each row at least once, because at the lowest level all
// rows are expected. A new row therefore needs a step that causes its line.
TEST_P(GattConnectionLogLevels, EachLineHasItsLevel) {
    auto subscriptions = std::make_shared<std::vector<Subscription>>();
    // The handler is null, so the scenario sends no data after the accepting notification, which
    // is not passed on to a subscription.
    subscriptions->emplace_back(std::string(kService), std::string(kOutput), nullptr);
    // Captured by reference and switched between two notifications, so a single connection logs
    // both the declining and the accepting line.
    bool accept = false;
    const auto judged = std::make_shared<GattConnection>("AA", subscriptions, [&](Bytes) { return accept; });
    judged->Connect({}, {}, 25000ms, {});
    Peripheral("AA", {kOutput});
    Send("DidUpdateNotificationStateForCharacteristic~AA~" + std::string(kOutput));
    Notify("AA", kOutput, {1});
    accept = true;
    Notify("AA", kOutput, {2});
    judged->SendBytes({}, std::string(kService), std::string(kInput));
    Send("DidWriteCharacteristic~x");
    judged->Disconnect();
    DisconnectedReport("AA");

    // With a null list, a null acceptor and no time-out, BB supplies the "without timeout" line
    // and, after its reports, the "no subscriptions" one. It must still be registered when the
    // second BB below connects, as that duplicate is the source of the Error row.
    std::make_shared<GattConnection>("BB", nullptr, nullptr)->Connect({}, {}, 0ms, {});
    Peripheral("BB", {kInput});
    std::make_shared<GattConnection>("BB", nullptr, nullptr)->Connect({}, {}, 0ms, {});
    AdvanceMs(25000);

    const std::string out(kOutput);
    // Rows are compared by prefix, so a line may go on after the text given. At Warning just the
    // last row may appear, at Info also the "no subscriptions" row, and at Off none.
    ExpectLevels({
        {"[GattConnection] ConnectToPeripheral (AA)", Kavu::LogLevel::Trace},
        {"[GattConnection] Connection timeout set", Kavu::LogLevel::Trace},
        {"[GattConnection] connected to AA", Kavu::LogLevel::Debug},
        {"[GattConnection] Discover service " + std::string(kService) + " (AA)", Kavu::LogLevel::Trace},
        {"[GattConnection] Discovered relevant characteristic " + out + " (AA)", Kavu::LogLevel::Debug},
        {"[GattConnection] Connected device is a match: AA.", Kavu::LogLevel::Debug},
        {"[GattConnection] AA got MTU 512", Kavu::LogLevel::Debug},
        {"[GattConnection] Subscribing AA to " + out, Kavu::LogLevel::Trace},
        {"[GattConnection] Subscription notify: AA " + out, Kavu::LogLevel::Trace},
        {"[GattConnection] Declining AA due to _acceptor", Kavu::LogLevel::Debug},
        {"[GattConnection] Accepting AA due to receiving " + out, Kavu::LogLevel::Debug},
        {"[GattConnection] All subscribed", Kavu::LogLevel::Debug},
        {"[GattConnection] Write succ", Kavu::LogLevel::Trace},
        {"[GattConnection] Disconnect AA", Kavu::LogLevel::Debug},
        {"[GattConnection] Disconnect callback AA", Kavu::LogLevel::Trace},
        {"[GattConnection] Connection to BB without timeout", Kavu::LogLevel::Debug},
        {"[GattConnection] Connected to BB with no subscriptions.", Kavu::LogLevel::Info},
        {"[GattConnection] Connection to this address exists", Kavu::LogLevel::Error},
    });
}

// Makes one test for each of the seven levels, named after the level and not by index.
INSTANTIATE_TEST_SUITE_P(Levels, GattConnectionLogLevels, ::testing::ValuesIn(kLogLevels), LevelName);

}  // namespace
