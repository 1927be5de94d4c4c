/*
 * Backend in which each operation does nothing, used where GattImpl selects no other one.
 * Callbacks handed to it are dropped when the call returns: none is stored in the receiver and
 * none is called, so a caller gets no answer, not even an error. Only Initialize touches shared
 * state, and it just reads the receiver pointer.
 */
#include "sdk/client/transport/DummyGatt.h"

void DummyGatt::Log(const std::string&) {}

// Unlike Gatt::InitSceneObject this creates no receiver, so the result is null unless one was set
// up elsewhere. The lock is needed because the pointer may be changed from another thread.
BluetoothDeviceScript* DummyGatt::Initialize(bool, bool, Action, ErrorAction) {
    std::lock_guard lock(ReceiverMutex());
    return bluetoothDeviceScript();
}

// Sends no "DeInitialized" message, so an existing receiver stays as it is.
void DummyGatt::DeInitialize(Action) {}
void DummyGatt::BluetoothEnable(bool) {}
void DummyGatt::BluetoothScanMode(ScanMode) {}
void DummyGatt::BluetoothConnectionPriority(ConnectionPriority) {}
void DummyGatt::PauseMessages(bool) {}
void DummyGatt::RequestMtu(const std::string&, int, MtuAction) {}
void DummyGatt::ScanForPeripheralsWithServices(std::span<const std::string>, AddressNameAction,
                                               AdvertisingAction, bool, bool, int) {}
void DummyGatt::RetrieveListOfPeripheralsWithServices(std::span<const std::string>, AddressNameAction) {}
void DummyGatt::StopScan() {}
void DummyGatt::DisconnectAll() {}
void DummyGatt::ConnectToPeripheral(const std::string&, AddressAction, ServiceAction, CharacteristicAction,
                                    AddressAction) {}
void DummyGatt::DisconnectPeripheral(const std::string&, AddressAction) {}
void DummyGatt::ReadCharacteristic(const std::string&, const std::string&, const std::string&, ValueAction) {}
void DummyGatt::WriteCharacteristic(const std::string&, const std::string&, const std::string&, Bytes, int,
                                    bool, AddressAction) {}
void DummyGatt::SubscribeCharacteristic(const std::string&, const std::string&, const std::string&,
                                        NotificationAction, ValueAction) {}
void DummyGatt::SubscribeCharacteristicWithDeviceAddress(const std::string&, const std::string&,
                                                         const std::string&, AddressNotificationAction,
                                                         AddressValueAction) {}
void DummyGatt::UnSubscribeCharacteristic(const std::string&, const std::string&, const std::string&,
                                          NotificationAction) {}
