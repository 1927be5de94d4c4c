/*
 * Checks that handling a notification allocates nothing once the buffers are warm. One test calls
 * the receiver's value callback with raw bytes; the other sends the whole text message, which adds
 * message parsing and Base64 decoding to the measured path. Both run a few notifications first,
 * then compare the allocation count before and after 100 more.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/client/transport/BluetoothDeviceScript.h"
#include "sdk/client/transport/Gatt.h"
#include "tests/components/watchmanager/WatchManagerFixture.h"
#include "tests/support/AllocationCounter.h"

namespace {

using Kavu::Proto::Update;

class NotificationAllocationTest : public WatchManagerFixture {
protected:
    // What a busy watch sends in one notification.
    static std::vector<std::uint8_t> BusyNotification() {
        // Covers sensor frames, each kind of event and a signal, plus an earlier frame and a
        // second touch point that the decoder passes over. The one gesture of type 1 makes each
        // notification count as one tap.
        Update update;
        AddFrame(update, kDistinctFrame);
        AddFrame(update, kDistinctFrame);
        AddGesture(update, 1);
        AddTouch(update, 3, {{10, 20}, {30, 40}});
        AddButton(update, 7);
        AddRotary(update, 1);
        AddSignal(update, 2);
        return WatchPeer::Encoded(update);
    }
    // The receiver's value callback for the peer's output characteristic, as the accepted connection left it.
    SharedCallback<std::string_view, std::string_view, Bytes> ValueCallback() const {
        SharedCallback<std::string_view, std::string_view, Bytes> callback;
        Gatt::WithReceiver([&](BluetoothDeviceScript& r) {
            callback =
                r.DidUpdateCharacteristicValueWithDeviceAddressAction[peer.Address()]
                                                                     [Kavu::GattServices::ProtobufOutputUUID];
        });
        return callback;
    }
};

TEST_F(NotificationAllocationTest, SteadyStateNotificationAllocatesNothing) {
    AcceptPeer();
    // Empty listeners make the event dispatch part of what is measured.
    manager->m_GestureEvent->Add([](Kavu::Interaction::Gesture) {});
    manager->m_TouchEvent->Add([](Kavu::Interaction::TouchEventArgs) {});
    manager->m_MotionEvent->Add([](Kavu::Interaction::MotionEventArgs) {});
    const auto callback = ValueCallback();
    ASSERT_TRUE(callback && *callback);
    const std::vector<std::uint8_t> notification = BusyNotification();
    const std::string& characteristic = Kavu::GattServices::ProtobufOutputUUID;
    // Warm-up rounds, which may allocate; they stay outside the count.
    for (int i = 0; i < 3; ++i) (*callback)(peer.Address(), characteristic, notification);

    const std::uint64_t before = AllocationCounter::Count();
    for (int i = 0; i < 100; ++i) (*callback)(peer.Address(), characteristic, notification);
    const std::uint64_t during = AllocationCounter::Count() - before;

    EXPECT_EQ(during, 0u);
    // Three warm-up and 100 measured rounds with one tap each. This shows that the notifications
    // were really processed, not dropped cheaply.
    EXPECT_EQ(manager->TapCount(), 103);
    EXPECT_EQ(manager->Acceleration(), Vector3(2, 3, -1));
}

TEST_F(NotificationAllocationTest, SteadyStateMessageAllocatesNothing) {
    AcceptPeer();
    // Built before counting starts, since the encoding itself allocates.
    const std::string message = peer.Notification(BusyNotification());
    for (int i = 0; i < 3; ++i) ScriptedGatt::Send(message);

    const std::uint64_t before = AllocationCounter::Count();
    for (int i = 0; i < 100; ++i) ScriptedGatt::Send(message);
    const std::uint64_t during = AllocationCounter::Count() - before;

    EXPECT_EQ(during, 0u);
    EXPECT_EQ(manager->TapCount(), 103);
}

}  // namespace
