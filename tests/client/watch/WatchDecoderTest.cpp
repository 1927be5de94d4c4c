/*
 * Checks how a Watch turns one encoded notification into callbacks and stored sensor values. Each
 * table case builds an Update, sends it through the peer and compares the journal that the
 * fixture's callbacks and log hook wrote, so order counts as well as content. The remaining tests
 * read the watch's getters after complete, incomplete, unparsable and disconnecting notifications.
 * Every test starts with AcceptPeer(), which connects the watch and empties the journal.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "sdk/client/protocol/ParseError.h"
#include "tests/client/protocol/Bytes.h"
#include "tests/client/watch/WatchFixture.h"

namespace {

using Kavu::Proto::Update;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Differs from kDistinctFrame in every vector, so a value taken from the wrong frame shows: its
// acceleration would come out as (-1, -1, 1) instead of (2, 3, -1).
constexpr RawFrame kOther{{-1, -1, -1}, {-2, -2, -2}, {-3, -3, -3}, {1, 0, 0, 0}};
constexpr std::string_view kSkippedFrame = "[Watch] Skipping a sensor frame that lacks a vector";
constexpr std::string_view kSkippedTouch = "[Watch] Skipping a touch event without coordinates";

// Engine axes are (y, z, -x) of the raw vector, so raw acc (1, 2, 3) gives 2 3 -1. Angular
// velocity has all signs reversed, (-y, -z, x), so raw (7, 8, 9) gives -8 -9 7; the quaternion's
// vector part follows that second pattern and w is unchanged. This must stay above kDecodeCases,
// which copies it during static initialization in declaration order.
const std::vector<std::string> kDistinctFrameLines{"acc 2 3 -1", "grav 5 6 -4", "gyro -8 -9 7",
                                                   "quat -0.2 -0.3 0.1 0.5"};

std::vector<std::string> Join(std::vector<std::string> first, const std::vector<std::string>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

struct DecodeCase {
    const char* name;
    std::function<void(Update&)> build;
    // The complete expected journal, with skip lines from the log included; an entry too many
    // fails the case as well.
    std::vector<std::string> journal;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the object's raw bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

const DecodeCase kDecodeCases[] = {
    {"OnlyTheLastOfThreeFrames",
     [](Update& u) {
         AddFrame(u, kOther);
         AddFrame(u, kOther);
         AddFrame(u, kDistinctFrame);
     },
     kDistinctFrameLines},
    {"NoFrameNoSensorCallbacks", [](Update& u) { AddGesture(u, 1); }, {"gesture 1"}},
    {"PresentButEmptyVectorsAreZeros",
     [](Update& u) {
         // The mutable_ calls make each sub-message present while its numbers stay at the default
         // 0. Presence is what counts, so the frame is accepted, and negating 0 gives the -0 that
         // the stream prints.
         auto* f = u.add_sensorframes();
         f->mutable_acc();
         f->mutable_grav();
         f->mutable_gyro();
         f->mutable_quat();
     },
     {"acc 0 0 -0", "grav 0 0 -0", "gyro -0 -0 0", "quat -0 -0 0 0"}},
    {"KindsInFixedOrder",
     [](Update& u) {
         // Added in the reverse of the expected order. Each kind is its own repeated field, so the
         // order between kinds does not survive encoding and the decoder sets it: frame, gestures,
         // touches, buttons, rotary steps.
         AddRotary(u, 3);
         AddButton(u, 7);
         AddTouch(u, 1, {{10, 20}});
         AddGesture(u, 2);
         AddFrame(u, kDistinctFrame);
     },
     Join(kDistinctFrameLines, {"gesture 2", "touch 1 10 20", "motion 1 7", "motion 0 1"})},
    {"EachElementInListOrder",
     [](Update& u) {
         AddGesture(u, 1);
         AddGesture(u, 2);
         AddGesture(u, 0);
         AddTouch(u, 1, {{1, 2}});
         AddTouch(u, 3, {{3, 4}});
         AddTouch(u, 2, {{5, 6}});
         AddButton(u, 4);
         AddButton(u, 2);
         // Rotary steps are reduced to a direction: 3 and 100 give info 1, while 0 and -2 give
         // info 0.
         AddRotary(u, 3);
         AddRotary(u, 0);
         AddRotary(u, -2);
         AddRotary(u, 100);
     },
     {"gesture 1", "gesture 2", "gesture 0", "touch 1 1 2", "touch 3 3 4", "touch 2 5 6", "motion 1 4",
      "motion 1 2", "motion 0 1", "motion 0 0", "motion 0 0", "motion 0 1"}},
    {"FirstTouchCoordinateOnly",
     [](Update& u) {
         AddTouch(u, 3, {{1, 2}, {3, 4}});
     },
     {"touch 3 1 2"}},
    {"UndeclaredNumbersPassThrough",
     [](Update& u) {
         AddGesture(u, 5);
         AddTouch(u, 9, {{0, 0}});
         AddButton(u, -7);
     },
     {"gesture 5", "touch 9 0 0", "motion 1 -7"}},
    {"OtherSignalsIgnored",
     [](Update& u) {
         // Signal 1 is absent here because it disconnects; DisconnectSignalAfterTheEvents covers
         // it.
         AddSignal(u, 0);
         AddSignal(u, 2);
         AddSignal(u, 3);
         AddSignal(u, 7);
         AddGesture(u, 1);
     },
     {"gesture 1"}},
    {"FrameWithoutQuaternionSkippedRestProcessed",
     [](Update& u) {
         AddFrame(u, kDistinctFrame)->clear_quat();
         AddGesture(u, 1);
         AddRotary(u, 1);
     },
     {std::string(kSkippedFrame), "gesture 1", "motion 0 1"}},
    {"EveryMissingVectorSkipsTheFrame",
     [](Update& u) {
         AddFrame(u, kDistinctFrame)->clear_acc();
         AddFrame(u, kDistinctFrame)->clear_grav();
         AddFrame(u, kDistinctFrame)->clear_gyro();
     },
     {std::string(kSkippedFrame)}},
    {"EarlierCompleteFrameDoesNotStandIn",
     [](Update& u) {
         // Only the last frame is looked at. When it is incomplete, the notification yields one
         // skip line and no sensor callbacks, even with a complete frame before it.
         AddFrame(u, kDistinctFrame);
         AddFrame(u, kDistinctFrame)->clear_gyro();
     },
     {std::string(kSkippedFrame)}},
    {"TouchWithoutCoordinatesSkippedRestProcessed",
     [](Update& u) {
         // The skip ends just this touch, not the list: the next touch and the button still come
         // through.
         AddTouch(u, 1, {});
         AddTouch(u, 3, {{5, 6}});
         AddButton(u, 1);
     },
     {std::string(kSkippedTouch), "touch 3 5 6", "motion 1 1"}},
};

class WatchDecoderTest : public WatchFixture, public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(WatchDecoderTest, RaisesTheCallbacksInOrder) {
    AcceptPeer();
    Update update;
    GetParam().build(update);
    peer.Notify(update);
    EXPECT_THAT(TakeJournal(), ElementsAreArray(GetParam().journal));
}

INSTANTIATE_TEST_SUITE_P(Notifications, WatchDecoderTest, ::testing::ValuesIn(kDecodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

using WatchStateTest = WatchFixture;

TEST_F(WatchStateTest, StoresTheLastFrameInEngineAxes) {
    AcceptPeer();
    EXPECT_FALSE(watch->Acceleration());
    EXPECT_FALSE(watch->Orientation());
    Update update;
    AddFrame(update, kOther);
    AddFrame(update, kDistinctFrame);
    peer.Notify(update);

    EXPECT_EQ(watch->Acceleration(), Vector3(2, 3, -1));
    EXPECT_EQ(watch->Gravity(), Vector3(5, 6, -4));
    EXPECT_EQ(watch->AngularVelocity(), Vector3(-8, -9, 7));
    const Quaternion q = watch->Orientation().value();
    EXPECT_FLOAT_EQ(q.x, -0.2f);
    EXPECT_FLOAT_EQ(q.y, -0.3f);
    EXPECT_FLOAT_EQ(q.z, 0.1f);
    EXPECT_FLOAT_EQ(q.w, 0.5f);
}

// The second frame still carries acceleration, angular velocity and orientation, yet none of them
// may be stored: a frame is taken whole or not at all. A partial store would show as acceleration
// (-1, -1, 1).
TEST_F(WatchStateTest, IncompleteFrameKeepsTheValuesItCannotReplace) {
    AcceptPeer();
    Update complete;
    AddFrame(complete, kDistinctFrame);
    peer.Notify(complete);
    Update incomplete;
    AddFrame(incomplete, kOther)->clear_grav();
    peer.Notify(incomplete);

    EXPECT_EQ(watch->Acceleration(), Vector3(2, 3, -1));
    EXPECT_EQ(watch->Gravity(), Vector3(5, 6, -4));
    EXPECT_EQ(watch->AngularVelocity(), Vector3(-8, -9, 7));
    EXPECT_FLOAT_EQ(watch->Orientation()->w, 0.5f);
}

TEST_F(WatchStateTest, NotificationWithoutFrameLeavesTheValues) {
    AcceptPeer();
    Update frame;
    AddFrame(frame, kDistinctFrame);
    peer.Notify(frame);
    Update gesture;
    AddGesture(gesture, 1);
    peer.Notify(gesture);
    EXPECT_EQ(watch->Acceleration(), Vector3(2, 3, -1));
}

// Signals come after every event of their notification; DISCONNECT acts like Disconnect().
TEST_F(WatchStateTest, DisconnectSignalAfterTheEvents) {
    AcceptPeer();
    // The scripted backend answers the disconnect call with the peer's report. No engine step
    // follows, so the callback and the cleared state must be reached before Notify() returns.
    gatt.Answer("DisconnectPeripheral", [this](const ScriptedGatt::Args&) {
        return std::vector<std::string>{"DisconnectedPeripheral~" + peer.Address()};
    });
    Update update;
    AddSignal(update, 1);
    AddGesture(update, 1);
    AddRotary(update, -1);
    AddFrame(update, kDistinctFrame);
    peer.Notify(update);

    EXPECT_THAT(TakeJournal(),
                ElementsAreArray(Join(kDistinctFrameLines, {"gesture 1", "motion 0 0", "disconnected"})));
    EXPECT_EQ(gatt.Count("DisconnectPeripheral " + peer.Address()), 1u);
    EXPECT_FALSE(watch->IsConnected());
    EXPECT_FALSE(watch->Acceleration());
}

// Lengths past the end (also inside a sub-message), a bad wire type, tag 0.
const char* const kUnparsable[] = {"0a 05 0d", "0f", "12 03 08", "00", "0a 02 0a 05"};

TEST_F(WatchStateTest, UnparsableNotificationThrowsBeforeChangingAnything) {
    AcceptPeer();
    Update frame;
    AddFrame(frame, kDistinctFrame);
    peer.Notify(frame);
    // Drops the entries of the valid frame, so that the final IsEmpty() judges the broken
    // notifications alone.
    TakeJournal();
    for (const char* hex : kUnparsable) {
        // A valid prefix would have raised a gesture and replaced the frame.
        std::vector<std::uint8_t> bytes = Hex("12 02 08 01 0a 00");
        const std::vector<std::uint8_t> tail = Hex(hex);
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        EXPECT_THROW(peer.Notify(bytes), Kavu::Proto::ParseError) << hex;
    }
    EXPECT_THAT(TakeJournal(), IsEmpty());
    EXPECT_EQ(watch->Acceleration(), Vector3(2, 3, -1));
    EXPECT_TRUE(watch->IsConnected());
}

TEST_F(WatchStateTest, ParseErrorEndsOneDeliveredMessageAndIsLogged) {
    AcceptPeer();
    LogCapture engineLog;
    Update gesture;
    AddGesture(gesture, 2);

    // Delivered through the engine, because peer.Notify() would let the ParseError reach the test.
    // Here the error ends one message and is logged, and the next message is decoded as usual.
    engine.SendMessage("BluetoothLEReceiver", "OnBluetoothMessage", peer.Notification(Hex("0a 05 0d")));
    engine.SendMessage("BluetoothLEReceiver", "OnBluetoothMessage",
                       peer.Notification(WatchPeer::Encoded(gesture)));

    EXPECT_TRUE(engineLog.Contains("Bytes are not a valid Update"));
    EXPECT_THAT(TakeJournal(), ElementsAreArray({"gesture 2"}));
}

TEST_F(WatchStateTest, DisconnectionReportClearsTheState) {
    AcceptPeer();
    Update frame;
    AddFrame(frame, kDistinctFrame);
    peer.Notify(frame);
    TakeJournal();

    peer.ReportDisconnected();

    EXPECT_THAT(TakeJournal(), ElementsAreArray({"disconnected"}));
    EXPECT_FALSE(watch->IsConnected());
    EXPECT_FALSE(watch->Acceleration());
    EXPECT_FALSE(watch->Gravity());
    EXPECT_FALSE(watch->AngularVelocity());
    EXPECT_FALSE(watch->Orientation());
}

}  // namespace
