/*
 * Passes the client's Bluetooth LE requests on to the Windows driver, a single shared instance.
 * Requests that carry callbacks and reach the driver store those callbacks first and call the
 * driver second, so that an answer arriving at once finds them in place. Initialize hands the
 * driver the receiver script, so it has to come before the other requests. In the editor,
 * DeInitialize and RequestMtu answer the caller themselves.
 */
#include "sdk/client/transport/windows/WinGatt.h"

#include "engine/core/Application.h"
#include "sdk/client/KavuLogger.h"
#include "sdk/client/transport/windows/BluetoothLEW32.h"

namespace {

// Created on first use and deliberately not deleted, so that static objects destroyed at exit can
// still log through it.
Kavu::KavuLogger& Logger() {
    static auto* logger = new Kavu::KavuLogger("WinGatt");
    return *logger;
}

BluetoothLEW32& Driver() {
    return BluetoothLEW32::Instance();
}

}  // namespace

void WinGatt::Log(const std::string& message) {
    Logger().Debug(message);
}

// Both flags are ignored: the driver gets false for each, whatever the caller passes.
BluetoothDeviceScript* WinGatt::Initialize(bool, bool, Action action, ErrorAction errorAction) {
    InitSceneObject(std::move(action), std::move(errorAction));
    BluetoothDeviceScript* receiver;
    {
        // The inner braces release the read lock before the driver is called, so that driver code
        // needing the same mutex is not held up by this thread.
        const VersionedMutex::ReadLock lock(ReceiverMutex());
        receiver = bluetoothDeviceScript();
    }
    Driver().Initialize(receiver, false, false);
    return receiver;
}

void WinGatt::DeInitialize(Action action) {
    // The receiver's name is taken while storing the action, before the driver shuts down, because
    // the editor's answer below still needs it.
    const std::optional<std::string> receiverName = StoreDeinitializedAction(std::move(action));
    Driver().Deinitialize();
    // The library says nothing when it is done; the editor answers at once.
    if (Application::IsEditor()) AnswerDeInitialized(receiverName);
}

// Does nothing, as do the next three; none of them takes a callback, so no caller is left waiting
// for an answer.
void WinGatt::BluetoothEnable(bool) {}

void WinGatt::BluetoothScanMode(ScanMode) {}

void WinGatt::BluetoothConnectionPriority(ConnectionPriority) {}

void WinGatt::PauseMessages(bool) {}

void WinGatt::RequestMtu(const std::string& name, int, MtuAction action) {
    // The requested size is not used: in the editor, a request for 185 is answered with 512 all
    // the same. The action is moved into the store, so the call below goes through the handle that
    // the store returns.
    const auto shared = StoreMtuAction(std::move(action));
    // Windows negotiates the MTU by itself; only the editor answers.
    if (Application::IsEditor()) Call(shared, std::string_view(name), 512);
}

void WinGatt::ScanForPeripheralsWithServices(std::span<const std::string> serviceUUIDs,
                                             AddressNameAction action,
                                             AdvertisingAction actionAdvertisingInfo, bool rssiOnly,
                                             bool clearPeripheralList, int recordType) {
    // Stored before the scan starts, since the first advertisement may come in straight away. The
    // service filter and the flags go to the driver unchanged.
    StoreScanActions(std::move(action), std::move(actionAdvertisingInfo));
    Driver().ScanForPeripheralsWithServices(serviceUUIDs, rssiOnly, clearPeripheralList, recordType);
}

void WinGatt::RetrieveListOfPeripheralsWithServices(std::span<const std::string>, AddressNameAction action) {
    if (Application::IsEditor()) return;
    StoreRetrieveAction(std::move(action));
}

void WinGatt::StopScan() {
    Driver().StopScan();
}

void WinGatt::DisconnectAll() {}

void WinGatt::ConnectToPeripheral(const std::string& name, AddressAction connectAction,
                                  ServiceAction serviceAction, CharacteristicAction characteristicAction,
                                  AddressAction disconnectAction) {
    // The driver call takes only the name, so all four callbacks have to be in place before it.
    StoreConnectActions(std::move(connectAction), std::move(serviceAction), std::move(characteristicAction),
                        std::move(disconnectAction));
    Driver().ConnectToPeripheral(name);
}

void WinGatt::DisconnectPeripheral(const std::string& name, AddressAction action) {
    StoreDisconnectAction(std::move(action));
    Driver().DisconnectPeripheral(name);
}

void WinGatt::ReadCharacteristic(const std::string& name, const std::string&, const std::string&,
                                 ValueAction) {
    if (Application::IsEditor()) return;
    WithReceiver([&](BluetoothDeviceScript& receiver) { receiver.DidUpdateCharacteristicValueAction[name]; });
}

void WinGatt::WriteCharacteristic(const std::string& name, const std::string& service,
                                  const std::string& characteristic, Bytes data, int length, bool,
                                  AddressAction action) {
    StoreWriteAction(std::move(action));
    if (Application::Platform() == RuntimePlatform::WindowsEditor)
        Driver().WriteCharacteristic(name, service, characteristic, data, length, false);
}

void WinGatt::SubscribeCharacteristic(const std::string&, const std::string&, const std::string&,
                                      NotificationAction, ValueAction) {}

void WinGatt::SubscribeCharacteristicWithDeviceAddress(const std::string& name, const std::string& service,
                                                       const std::string& characteristic,
                                                       AddressNotificationAction notificationAction,
                                                       AddressValueAction action) {
    // The characteristic as given is the key: the driver reports it back unchanged.
    StoreAddressSubscription(name, characteristic, std::move(notificationAction), std::move(action));
    // The service goes to the driver only; the subscription is stored by device name and
    // characteristic.
    Driver().SubscribeCharacteristicWithDeviceAddress(name, service, characteristic);
}

void WinGatt::UnSubscribeCharacteristic(const std::string& name, const std::string&,
                                        const std::string& characteristic, NotificationAction action) {
    if (Application::IsEditor()) return;
    StoreUnsubscription(name, characteristic, std::move(action));
}
