/*
 * Calls the operations of DummyGatt one after another and checks that the backend stays inert. The
 * callbacks handed to it are all one Forbidden object, so calling any of them fails the test, and
 * at the end the shared receiver is searched for callbacks that were stored. Initialize is tried
 * before and after a receiver exists, because it returns null in the first case and the existing
 * receiver in the second.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "sdk/client/transport/BluetoothDeviceScript.h"
#include "sdk/client/transport/DummyGatt.h"
#include "tests/engine/core/EngineFixture.h"

namespace {

// A callback of any signature that fails the test when called.
struct Forbidden {
    // The variadic template lets one object stand in for callbacks with different parameter lists,
    // and const lets it be called through a const copy.
    template <class... Args>
    void operator()(Args&&...) const {
        ADD_FAILURE() << "DummyGatt called a callback";
    }
};

}  // namespace

TEST_F(EngineFixture, DummyGattDoesNothingAndCallsNothing) {
    DummyGatt gatt;
    const Forbidden never;
    const std::string services[] = {"U1", "U2"};
    const std::uint8_t data[] = {1, 2};

    EXPECT_EQ(gatt.Initialize(true, false, never, never), nullptr);
    EXPECT_EQ(SceneObject::Find("BluetoothLEReceiver"), nullptr);  // it creates no receiver

    // Null callbacks leave InitializedAction empty, so the checks at the end can tell whether
    // Initialize stored the one it was given.
    Gatt::InitSceneObject(nullptr, nullptr);
    BluetoothDeviceScript* receiver =
        SceneObject::Find("BluetoothLEReceiver")->GetComponent<BluetoothDeviceScript>();
    EXPECT_EQ(gatt.Initialize(true, false, never, never), receiver);
    gatt.Log("line");
    gatt.DeInitialize(never);
    gatt.BluetoothEnable(true);
    gatt.BluetoothScanMode(Gatt::ScanMode::LowLatency);
    gatt.BluetoothConnectionPriority(Gatt::ConnectionPriority::High);
    gatt.PauseMessages(true);
    gatt.RequestMtu("X", 512, never);
    gatt.ScanForPeripheralsWithServices(services, never, never, false, true, 255);
    gatt.RetrieveListOfPeripheralsWithServices(services, never);
    gatt.StopScan();
    gatt.DisconnectAll();
    gatt.ConnectToPeripheral("X", never, never, never, never);
    gatt.DisconnectPeripheral("X", never);
    gatt.ReadCharacteristic("X", "S", "C", never);
    gatt.WriteCharacteristic("X", "S", "C", data, 2, false, never);
    gatt.SubscribeCharacteristic("X", "S", "C", never, never);
    gatt.SubscribeCharacteristicWithDeviceAddress("X", "S", "C", never, never);
    gatt.UnSubscribeCharacteristic("X", "S", "C", never);
    // A frame is run before the checks so that a callback put off to a later update would fail the
    // test too.
    engine.Step();

    // The receiver was left as it was.
    std::lock_guard lock(Gatt::ReceiverMutex());
    EXPECT_EQ(receiver->InitializedAction, nullptr);
    EXPECT_EQ(receiver->ConnectedPeripheralAction, nullptr);
    EXPECT_EQ(receiver->RequestMtuAction, nullptr);
    // In the keyed fields a stored subscription would show up as an entry under its address, so
    // they must be empty.
    EXPECT_TRUE(receiver->DidUpdateCharacteristicValueAction.empty());
    EXPECT_TRUE(receiver->DidUpdateNotificationStateForCharacteristicAction.empty());
}
