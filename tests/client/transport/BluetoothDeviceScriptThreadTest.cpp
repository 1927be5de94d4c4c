#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/client/transport/ReceiverFixture.h"

// Backends store callbacks from timer threads while the main thread dispatches messages.
TEST_F(ReceiverFixture, StoringCallbacksFromAnotherThreadWhileDispatching) {
    constexpr int kDevices = 8;
    std::atomic<int> connected{0};
    std::atomic<int> values{0};
    std::atomic<int> stores{0};
    std::atomic<bool> stop{false};
    std::thread timer([&] {
        for (int i = 0; !stop.load(); ++i) {
            Gatt::WithReceiver([&, i](BluetoothDeviceScript& r) {
                r.ConnectedPeripheralAction = Share<SV>([&](SV) { connected.fetch_add(1); });
                r.DidUpdateCharacteristicValueWithDeviceAddressAction["Y" + std::to_string(i % kDevices)]
                                                                     ["c"] =
                    Share<SV, SV, Bytes>([&](SV, SV, Bytes) { values.fetch_add(1); });
                r.DiscoveredDeviceList.clear();
            });
            stores.fetch_add(1);
        }
    });
    while (stores.load() < kDevices) std::this_thread::yield();
    constexpr int kMessages = 2000;
    for (int i = 0; i < kMessages; ++i) {
        Send("ConnectedPeripheral~X");
        Send("DidUpdateValueForCharacteristic~Y" + std::to_string(i % kDevices) + "~C~AAE=");
        Send("DiscoveredPeripheral~X~W" + std::to_string(i % 4));
    }
    stop.store(true);
    timer.join();
    EXPECT_EQ(connected.load(), kMessages);
    EXPECT_EQ(values.load(), kMessages);
    EXPECT_GE(journal.size(), 4u);  // each name is new again whenever the thread emptied the list
}

// One stream's callback replaced from a timer thread again and again while its messages are dispatched:
// the receiver holds the one it calls, and lets go of the replaced ones as frames pass.
TEST_F(ReceiverFixture, ReplacingAStreamsCallbackFromAnotherThreadWhileItIsCalled) {
    std::atomic<int> values{0};
    std::atomic<int> stores{0};
    std::atomic<bool> stop{false};
    const auto token = std::make_shared<int>(0);
    std::thread timer([&] {
        while (!stop.load()) {
            Gatt::WithReceiver([&](BluetoothDeviceScript& r) {
                r.DidUpdateCharacteristicValueWithDeviceAddressAction["Z"]["c"] =
                    Share<SV, SV, Bytes>([&, token](SV, SV, Bytes) { values.fetch_add(*token + 1); });
            });
            stores.fetch_add(1);
        }
    });
    while (stores.load() < 1) std::this_thread::yield();
    constexpr int kMessages = 5000;
    for (int i = 0; i < kMessages; ++i) {
        Send("DidUpdateValueForCharacteristic~Z~C~AAE=");
        if (i % 100 == 0) engine.Step();
    }
    stop.store(true);
    timer.join();
    EXPECT_EQ(values.load(), kMessages);
    Gatt::WithReceiver(
        [](BluetoothDeviceScript& r) { r.DidUpdateCharacteristicValueWithDeviceAddressAction.clear(); });
    engine.Step();
    EXPECT_EQ(token.use_count(), 1);
}

// A polling driver queues messages from its own thread while the main thread drains them.
TEST_F(ReceiverFixture, QueueingFromAnotherThreadWhileDraining) {
    constexpr int kMessages = 2000;
    BluetoothDeviceScript* receiver = Receiver();
    std::thread driver([&] {
        for (int i = 0; i < kMessages; ++i) {
            std::lock_guard lock(receiver->QueueMutex());
            receiver->MessagesToProcess.push_back("ConnectedPeripheral~" + std::to_string(i));
        }
    });
    while (journal.size() < kMessages) receiver->DrainQueuedMessages();
    driver.join();
    ASSERT_EQ(journal.size(), static_cast<std::size_t>(kMessages));
    for (int i = 0; i < kMessages; ++i) EXPECT_EQ(journal[i], "Connected(" + std::to_string(i) + ")");
}
