/*
 * Checks the scene component around the watch: it needs the permission before setup, raises its
 * events, keeps its own counters and falls back to zero for sensor values. One table plays
 * permission answers over several frames; the other sends notifications while listeners note the
 * manager's values at the moment of each event. The single tests cover connecting, disconnecting,
 * vibrating and destruction. Setup happens in engine.Step() once the permission is held, so each
 * test steps the engine, directly or in AcceptPeer(), before it plays the peer.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/components/watchmanager/WatchManagerFixture.h"

namespace {

using Kavu::Proto::Update;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

struct PermissionCase {
    const char* name;
    AndroidPermissions::Answer answer;
    bool grantedLater;
    // Expected number of permission requests; 0 also means that no missing permission is logged.
    int requests;
    bool setUp;
};

void PrintTo(const PermissionCase& c, std::ostream* os) {
    *os << c.name;
}

// A grant some frames later still expects one request: the manager notices the changed answer on a
// later frame without asking again.
const PermissionCase kPermissionCases[] = {
    {"Granted", AndroidPermissions::Answer::Granted, false, 0, true},
    {"GrantedOnRequest", AndroidPermissions::Answer::GrantedOnRequest, false, 1, true},
    {"GrantedSomeFramesLater", AndroidPermissions::Answer::Denied, true, 1, true},
    {"Denied", AndroidPermissions::Answer::Denied, false, 1, false},
};

class WatchManagerPermissionTest : public WatchManagerFixture,
                                   public ::testing::WithParamInterface<PermissionCase> {};

TEST_P(WatchManagerPermissionTest, SetsUpOnceThePermissionIsHeld) {
    CreateManager(GetParam().answer);
    for (int frame = 0; frame < 3; ++frame) engine.Step();
    if (GetParam().grantedLater)
        AndroidPermissions::SetAnswer(kPermission, AndroidPermissions::Answer::Granted);
    // Three more frames let the late grant be noticed, and show in the other cases that setup,
    // request and log line do not repeat.
    for (int frame = 0; frame < 3; ++frame) engine.Step();

    EXPECT_EQ(gatt.CountOf("Initialize"), GetParam().setUp ? 1u : 0u);
    EXPECT_EQ(AndroidPermissions::RequestCount(kPermission), GetParam().requests);
    EXPECT_EQ(EngineLogCount("No location permission."), GetParam().requests == 0 ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Answers, WatchManagerPermissionTest, ::testing::ValuesIn(kPermissionCases),
                         [](const auto& info) { return std::string(info.param.name); });

using WatchManagerTest = WatchManagerFixture;

TEST_F(WatchManagerTest, WithoutPermissionOperationsDoNothingAndValuesAreZero) {
    CreateManager(AndroidPermissions::Answer::Denied);
    engine.Step();
    gatt.TakeCalls();
    manager->Connect();
    manager->Vibrate(500, 0.5f);
    manager->Disconnect();
    engine.Step();
    EXPECT_THAT(gatt.Calls(), ::testing::IsEmpty());
    EXPECT_FALSE(manager->IsConnected());
    EXPECT_EQ(manager->Acceleration(), Vector3::zero());
    // The fallback is all zeros, not the identity rotation, whose w would be 1.
    EXPECT_EQ(manager->Orientation().w, 0.0f);
}

// Listeners on the three events see the own values from before the event.
struct HandlerCase {
    const char* name;
    std::function<void(Update&)> build;
    // One entry per event: what was raised, then the manager's values as the listener read them at
    // that moment.
    std::vector<std::string> seen;
    std::string after;
};

void PrintTo(const HandlerCase& c, std::ostream* os) {
    *os << c.name;
}

const HandlerCase kHandlerCases[] = {
    {"TapsCountedClenchNot",
     [](Update& u) {
         // Only type 1 counts as a tap. Listeners run before the count changes, so gesture 2 sees
         // the 2 taps before it, the last tap also still sees 2, and the total ends at 3.
         AddGesture(u, 1);
         AddGesture(u, 1);
         AddGesture(u, 2);
         AddGesture(u, 1);
     },
     {"gesture 1 | taps 0", "gesture 1 | taps 1", "gesture 2 | taps 2", "gesture 1 | taps 2"},
     "taps 3 rotary 0 touching 0 at 0 0"},
    {"CounterClockwiseDownClockwiseUp",
     [](Update& u) {
         // Info 1 lowers the position by one and info 0 raises it by one, whatever the size of the
         // step: steps 1 and 5 take it from 0 to -1 and -2, then step -1 takes it back to -1.
         AddRotary(u, 1);
         AddRotary(u, 5);
         AddRotary(u, -1);
     },
     {"motion 0 1 | rotary 0", "motion 0 1 | rotary -1", "motion 0 0 | rotary -2"},
     "taps 0 rotary -1 touching 0 at 0 0"},
    {"ButtonRaisedButCountsNothing",
     [](Update& u) {
         AddButton(u, 7);
         AddButton(u, 1);
     },
     {"motion 1 7 | rotary 0", "motion 1 1 | rotary 0"},
     "taps 0 rotary 0 touching 0 at 0 0"},
    {"TouchOnMoveCancel",
     [](Update& u) {
         // Type 1 starts the touch, and types 3 and 4 move the coordinates without ending it, so
         // touching is still 1 at 50 60.
         AddTouch(u, 1, {{10, 20}});
         AddTouch(u, 3, {{30, 40}});
         AddTouch(u, 4, {{50, 60}});
     },
     {"touch 1 10 20 | touching 0 at 0 0", "touch 3 30 40 | touching 1 at 10 20",
      "touch 4 50 60 | touching 1 at 30 40"},
     "taps 0 rotary 0 touching 1 at 50 60"},
    {"TouchOnOffNone",
     [](Update& u) {
         // Type 2 ends the touch and type 0 does not start one, but both still store their
         // coordinates.
         AddTouch(u, 1, {{1, 2}});
         AddTouch(u, 2, {{3, 4}});
         AddTouch(u, 0, {{5, 6}});
     },
     {"touch 1 1 2 | touching 0 at 0 0", "touch 2 3 4 | touching 1 at 1 2",
      "touch 0 5 6 | touching 0 at 3 4"},
     "taps 0 rotary 0 touching 0 at 5 6"},
};

class WatchManagerHandlerTest : public WatchManagerFixture,
                                public ::testing::WithParamInterface<HandlerCase> {
protected:
    std::vector<std::string> seen;

    std::string State() const {
        std::ostringstream s;
        s << "taps " << manager->TapCount() << " rotary " << manager->RotaryPosition() << " touching "
          << manager->IsTouching() << " at " << manager->TouchCoordinates().x << " "
          << manager->TouchCoordinates().y;
        return s.str();
    }
    // Needs the manager, so AcceptPeer() has to come first. The listeners read the manager inside
    // the event, which reveals whether a value changes before or after it.
    void Listen() {
        manager->m_GestureEvent->Add([this](Kavu::Interaction::Gesture g) {
            seen.push_back("gesture " + std::to_string(static_cast<int>(g)) + " | taps " +
                           std::to_string(manager->TapCount()));
        });
        manager->m_MotionEvent->Add([this](Kavu::Interaction::MotionEventArgs e) {
            seen.push_back("motion " + std::to_string(static_cast<int>(e.type)) + " " +
                           std::to_string(static_cast<int>(e.info)) + " | rotary " +
                           std::to_string(manager->RotaryPosition()));
        });
        manager->m_TouchEvent->Add([this](Kavu::Interaction::TouchEventArgs e) {
            std::ostringstream s;
            s << "touch " << static_cast<int>(e.type) << " " << e.coords.x << " " << e.coords.y
              << " | touching " << manager->IsTouching() << " at " << manager->TouchCoordinates().x << " "
              << manager->TouchCoordinates().y;
            seen.push_back(s.str());
        });
    }
};

TEST_P(WatchManagerHandlerTest, RaisesTheEventThenChangesTheValue) {
    AcceptPeer();
    Listen();
    Update update;
    GetParam().build(update);
    peer.Notify(update);
    EXPECT_THAT(seen, ElementsAreArray(GetParam().seen));
    EXPECT_EQ(State(), GetParam().after);
}

// The case name becomes part of the test name, so it must be unique within the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Notifications, WatchManagerHandlerTest, ::testing::ValuesIn(kHandlerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WatchManagerTest, EmptyEventStillChangesTheValue) {
    AcceptPeer();
    // Leaves no event to raise; the tap must be counted all the same.
    manager->m_GestureEvent.reset();
    Update update;
    AddGesture(update, 1);
    peer.Notify(update);
    EXPECT_EQ(manager->TapCount(), 1);
}

TEST_F(WatchManagerTest, ConnectsToTheNamedWatchWithTwoMinutes) {
    CreateManager();
    manager->watchName = "kavu";
    engine.Step();
    EXPECT_TRUE(clock.Scheduled(std::chrono::milliseconds{120000}));
    // The band advertises first and would be chosen if the name were not checked. "kavu" matches
    // "Kavu Watch", so letter case does not matter and the start of the name is enough.
    WatchPeer(std::string("BB:00:00:00:00:02")).Advertise("Fitness Band");
    peer.Advertise("Kavu Watch");
    EXPECT_EQ(gatt.CountOf("ConnectToPeripheral"), 1u);
    EXPECT_EQ(gatt.Count("ConnectToPeripheral " + peer.Address()), 1u);
}

TEST_F(WatchManagerTest, ConnectionEventsAndIsConnected) {
    std::vector<std::string> events;
    CreateManager();
    manager->m_ConnectEvent->Add([&] { events.push_back("connect"); });
    manager->m_DisconnectEvent->Add([&] { events.push_back("disconnect"); });
    manager->m_TimeoutEvent->Add([&] { events.push_back("timeout"); });
    engine.Step();
    EXPECT_FALSE(manager->IsConnected());
    peer.Advertise();
    peer.ComeUp();
    peer.Notify({0x32, 0x01, 0x02});
    EXPECT_TRUE(manager->IsConnected());
    peer.ReportDisconnected();
    EXPECT_FALSE(manager->IsConnected());
    EXPECT_THAT(events, ElementsAre("connect", "disconnect"));
}

TEST_F(WatchManagerTest, SensorValuesFallBackToZeroWhileOwnValuesStay) {
    AcceptPeer();
    EXPECT_EQ(manager->AngularVelocity(), Vector3::zero());
    EXPECT_EQ(manager->Acceleration(), Vector3::zero());
    EXPECT_EQ(manager->Gravity(), Vector3::zero());
    const Quaternion none = manager->Orientation();
    EXPECT_EQ(std::vector<float>({none.x, none.y, none.z, none.w}), std::vector<float>(4, 0.0f));

    Update update;
    AddFrame(update, kDistinctFrame);
    AddGesture(update, 1);
    // A step of -1 raises the position, hence the 1 expected after the disconnection.
    AddRotary(update, -1);
    AddTouch(update, 1, {{7, 8}});
    peer.Notify(update);
    EXPECT_EQ(manager->Acceleration(), Vector3(2, 3, -1));
    EXPECT_EQ(manager->Gravity(), Vector3(5, 6, -4));
    EXPECT_EQ(manager->AngularVelocity(), Vector3(-8, -9, 7));
    EXPECT_FLOAT_EQ(manager->Orientation().w, 0.5f);

    // Sensor values go with the connection. Taps, rotary position and touch are the manager's own
    // and stay, even a touch whose end was never reported.
    peer.ReportDisconnected();
    EXPECT_EQ(manager->Acceleration(), Vector3::zero());
    EXPECT_EQ(manager->Orientation().w, 0.0f);
    EXPECT_EQ(manager->TapCount(), 1);
    EXPECT_EQ(manager->RotaryPosition(), 1);
    EXPECT_TRUE(manager->IsTouching());
    EXPECT_EQ(manager->TouchCoordinates(), Vector2(7, 8));
}

TEST_F(WatchManagerTest, VibratePassesOn) {
    AcceptPeer();
    manager->Vibrate(500, 0.5f);
    EXPECT_THAT(
        gatt.TakeCalls(),
        ElementsAre("WriteCharacteristic " + peer.Address() + " " + Kavu::GattServices::ProtobufServiceUUID +
                    " " + Kavu::GattServices::ProtobufInputUUID + " 0A0A0801150000003F18F403 12 false"));
}

TEST_F(WatchManagerTest, DestroyedManagerDisconnectsAndLateReportsAreHarmless) {
    AcceptPeer();
    engine.Destroy(manager->Object());
    engine.Step();
    EXPECT_EQ(gatt.Count("DisconnectPeripheral " + peer.Address()), 1u);
    // The peer still reports after the manager is gone. No value is left to compare, so the check
    // is that these calls return without a crash or an exception.
    Update update;
    AddFrame(update, kDistinctFrame);
    AddGesture(update, 1);
    peer.Notify(update);
    peer.ReportDisconnected();
}

}  // namespace
