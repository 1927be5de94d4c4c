/*
 * Sends BLE requests to the UWP driver, or in the Windows editor partly to the desktop driver, and
 * keeps the caller's callbacks in the receiver. A request stores its callbacks before it calls a
 * driver, since the answer comes back as a message to that receiver. Initialize has to come first:
 * it sets up the receiver and hands it to the drivers. In the editor some answers are given here
 * directly, and some requests are ignored.
 */
#include "sdk/client/transport/uwp/UwpGatt.h"

#include "engine/core/Application.h"
#include "sdk/client/KavuLogger.h"
#include "sdk/client/transport/uwp/BluetoothLEUWP.h"
#include "sdk/client/transport/windows/BluetoothLEW32.h"

Kavu::KavuLogger& UwpGatt::Logger() {
    static Kavu::KavuLogger logger("UwpGatt");
    return logger;
}

// Narrower than Application::IsEditor(), which also holds in an editor on another system.
bool UwpGatt::InWindowsEditor() {
    return Application::Platform() == RuntimePlatform::WindowsEditor;
}

void UwpGatt::Log(const std::string& message) {
    Logger().Debug(message);
}

BluetoothDeviceScript* UwpGatt::Initialize(bool asCentral, bool asPeripheral, Action action,
                                           ErrorAction errorAction) {
    InitSceneObject(std::move(action), std::move(errorAction));
    BluetoothDeviceScript* receiver;
    {
        std::lock_guard lock(ReceiverMutex());
        receiver = bluetoothDeviceScript();
    }
    if (InWindowsEditor()) {
        // Connecting goes to the Windows driver there, which only polls and answers once initialised.
        BluetoothLEW32::Instance().Initialize(receiver, asCentral, asPeripheral);
        // The editor has no UWP stack; its missing is no error where the Windows driver stands in.
        if (!UwpBluetooth::Current()) return receiver;
    }
    // Reached outside the Windows editor, where a missing stack is answered with an error, and
    // inside it when a UWP stack exists; then both drivers are given the same receiver.
    BluetoothLEUWP::Instance().Initialize(receiver, asCentral, asPeripheral);
    return receiver;
}

void UwpGatt::DeInitialize(Action action) {
    // The returned receiver name is needed in the editor, where AnswerDeInitialized gives the
    // answer; elsewhere the driver's own DeInitialized message does.
    const std::optional<std::string> receiverName = StoreDeinitializedAction(std::move(action));
    if (!Application::IsEditor()) {
        // The platform's stack stops and answers as the other platforms do.
        BluetoothLEUWP::Instance().DeInitialize();
        return;
    }
    AnswerDeInitialized(receiverName);
}

// The UWP driver has no operation for switching Bluetooth or for the scan mode, so this request
// and the next do nothing.
void UwpGatt::BluetoothEnable(bool) {}

void UwpGatt::BluetoothScanMode(ScanMode) {}

void UwpGatt::BluetoothConnectionPriority(ConnectionPriority connectionPriority) {
    if (!Application::IsEditor()) BluetoothLEUWP::Instance().ConnectionPriority(connectionPriority);
}

void UwpGatt::PauseMessages(bool) {}

// mtu is not used: the driver's request takes no size, and the size agreed comes back as an
// MtuChanged message.
void UwpGatt::RequestMtu(const std::string& name, int /*mtu*/, MtuAction action) {
    const auto shared = StoreMtuAction(std::move(action));
    // The editor has no link to negotiate on.
    if (Application::IsEditor()) Call(shared, std::string_view(name), 0);
    BluetoothLEUWP::Instance().RequestMTU(name);
}

void UwpGatt::ScanForPeripheralsWithServices(std::span<const std::string> serviceUUIDs,
                                             AddressNameAction action,
                                             AdvertisingAction actionAdvertisingInfo, bool rssiOnly,
                                             bool clearPeripheralList, int recordType) {
    StoreScanActions(std::move(action), std::move(actionAdvertisingInfo));
    BluetoothLEUWP::Instance().ScanForPeripheralsWithServices(serviceUUIDs, rssiOnly, clearPeripheralList,
                                                              recordType);
}

void UwpGatt::RetrieveListOfPeripheralsWithServices(std::span<const std::string>, AddressNameAction action) {
    if (Application::IsEditor()) return;
    StoreRetrieveAction(std::move(action));
}

void UwpGatt::StopScan() {
    if (Application::IsEditor())
        BluetoothLEW32::Instance().StopScan();
    else
        BluetoothLEUWP::Instance().StopScan();
}

void UwpGatt::DisconnectAll() {}

// The callbacks are stored in every case. The Windows editor then uses the desktop driver, a build
// running outside the editor uses the UWP driver, and any other editor starts no connection.
void UwpGatt::ConnectToPeripheral(const std::string& name, AddressAction connectAction,
                                  ServiceAction serviceAction, CharacteristicAction characteristicAction,
                                  AddressAction disconnectAction) {
    StoreConnectActions(std::move(connectAction), std::move(serviceAction), std::move(characteristicAction),
                        std::move(disconnectAction));
    if (InWindowsEditor())
        BluetoothLEW32::Instance().ConnectToPeripheral(name);
    else if (!Application::IsEditor())
        BluetoothLEUWP::Instance().ConnectToPeripheral(name);
}

void UwpGatt::DisconnectPeripheral(const std::string& name, AddressAction action) {
    StoreDisconnectAction(std::move(action));
    BluetoothLEUWP::Instance().DisconnectPeripheral(name);
}

// The subscript is the whole effect: it adds an empty entry for name when there is none and leaves
// an existing one as it is. The service, the characteristic and the callback are ignored.
void UwpGatt::ReadCharacteristic(const std::string& name, const std::string&, const std::string&,
                                 ValueAction) {
    // No read is made, so no callback is kept.
    WithReceiver([&](BluetoothDeviceScript& receiver) { receiver.DidUpdateCharacteristicValueAction[name]; });
}

void UwpGatt::WriteCharacteristic(const std::string& name, const std::string& service,
                                  const std::string& characteristic, Bytes data, int length,
                                  bool withResponse, AddressAction action) {
    StoreWriteAction(std::move(action));
    BluetoothLEUWP::Instance().WriteCharacteristic(name, service, characteristic, data, length, withResponse);
}

void UwpGatt::SubscribeCharacteristic(const std::string&, const std::string&, const std::string&,
                                      NotificationAction, ValueAction) {}

void UwpGatt::SubscribeCharacteristicWithDeviceAddress(const std::string& name, const std::string& service,
                                                       const std::string& characteristic,
                                                       AddressNotificationAction notificationAction,
                                                       AddressValueAction action) {
    // Callbacks are filed under the key that CharacteristicKey gives, while the driver gets
    // characteristic as the caller wrote it. UnSubscribeCharacteristic has to build its key the
    // same way, or it would miss the entry made here.
    const std::string key = CharacteristicKey(characteristic);
    StoreAddressSubscription(name, key, std::move(notificationAction), std::move(action));
    BluetoothLEUWP::Instance().SubscribeCharacteristicWithDeviceAddress(name, service, characteristic);
}

void UwpGatt::UnSubscribeCharacteristic(const std::string& name, const std::string& service,
                                        const std::string& characteristic, NotificationAction action) {
    // Returns before anything is stored, so in the editor action is neither kept nor called.
    if (Application::IsEditor()) return;
    const std::string key = CharacteristicKey(characteristic);
    StoreUnsubscription(name, key, std::move(action));
    BluetoothLEUWP::Instance().UnSubscribeCharacteristic(name, service, characteristic);
}
