#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "sdk/client/transport/BluetoothDeviceScript.h"
#include "sdk/client/transport/Gatt.h"
#include "tests/components/watchmanager/WatchManagerFixture.h"

// Counts every allocation of this test process.
namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using Kavu::Proto::Update;

class NotificationAllocationTest : public WatchManagerFixture {
protected:
    // What a busy watch sends in one notification.
    static std::vector<std::uint8_t> BusyNotification() {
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
    manager->m_GestureEvent->Add([](Kavu::Interaction::Gesture) {});
    manager->m_TouchEvent->Add([](Kavu::Interaction::TouchEventArgs) {});
    manager->m_MotionEvent->Add([](Kavu::Interaction::MotionEventArgs) {});
    const auto callback = ValueCallback();
    ASSERT_TRUE(callback && *callback);
    const std::vector<std::uint8_t> notification = BusyNotification();
    const std::string& characteristic = Kavu::GattServices::ProtobufOutputUUID;
    for (int i = 0; i < 3; ++i) (*callback)(peer.Address(), characteristic, notification);

    const long before = allocations.load();
    for (int i = 0; i < 100; ++i) (*callback)(peer.Address(), characteristic, notification);
    const long during = allocations.load() - before;

    EXPECT_EQ(during, 0);
    EXPECT_EQ(manager->TapCount(), 103);
    EXPECT_EQ(manager->Acceleration(), Vector3(2, 3, -1));
}

TEST_F(NotificationAllocationTest, SteadyStateMessageAllocatesNothing) {
    AcceptPeer();
    const std::string message = peer.Notification(BusyNotification());
    for (int i = 0; i < 3; ++i) ScriptedGatt::Send(message);

    const long before = allocations.load();
    for (int i = 0; i < 100; ++i) ScriptedGatt::Send(message);
    const long during = allocations.load() - before;

    EXPECT_EQ(during, 0);
    EXPECT_EQ(manager->TapCount(), 103);
}

}  // namespace
