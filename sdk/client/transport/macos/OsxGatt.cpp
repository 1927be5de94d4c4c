/*
 * Turns BLE requests into calls on the native macOS library and brings the library's text answers
 * back into the scene. A request first stores the caller's callbacks in the receiver and then
 * makes the native call, so an answer that comes at once already finds them. Answers enter through
 * SendMessageCallback. Initialize has to run first, as it sets up the receiver and registers that
 * callback. Connecting, disconnecting one device and writing pick their target through LinkRoute;
 * scans, reads and subscriptions call the library directly.
 */
#include "sdk/client/transport/macos/OsxGatt.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "sdk/client/KavuLogger.h"
#include "sdk/client/transport/macos/BluetoothLEOSX.h"
#include "sdk/client/transport/windows/BluetoothLEW32.h"

namespace {

// The result points into text, so the optional must outlive its use. An optional holding an empty
// string gives a pointer to "", not null.
const char* OrNull(const std::optional<std::string>& text) {
    return text ? text->c_str() : nullptr;
}

}  // namespace

Kavu::KavuLogger& OsxGatt::Logger() {
    static Kavu::KavuLogger logger("BleOsxInterface");
    return logger;
}

// The platform is read from the engine on each call; nothing is cached. With None, the routed
// requests store their callbacks and send nothing.
OsxGatt::Route OsxGatt::LinkRoute() {
    switch (Application::Platform()) {
        case RuntimePlatform::OSXEditor:
            return Route::Library;
        case RuntimePlatform::WindowsEditor:
            return Route::WindowsDriver;
        default:
            return Route::None;
    }
}

std::optional<std::string> OsxGatt::ServiceFilter(std::span<const std::string> serviceUUIDs) {
    if (serviceUUIDs.empty()) return std::nullopt;
    return JoinServiceUuids(serviceUUIDs);
}

// The engine is checked before the lookup because the library keeps this address and may call
// while no engine is running. The object is looked up anew for each message, so no pointer to it
// is held in between. Null commandData becomes nullopt, since building a string_view from a null
// pointer is undefined behaviour.
void OsxGatt::SendMessageCallback(const char* objectName, const char* commandName, const char* commandData) {
    if (!objectName || !commandName || !Engine::TryCurrent()) return;
    SceneObject* object = SceneObject::Find(objectName);
    if (!object) return;
    object->SendMessage(commandName,
                        commandData ? std::optional<std::string_view>(commandData) : std::nullopt);
}

void OsxGatt::Log(const std::string& message) {
    Logger().Debug(message);
}

// The order matters: the receiver and its callbacks are set up first, then the message callback is
// registered, and only then is the library initialised, since its answer needs both.
BluetoothDeviceScript* OsxGatt::Initialize(bool asCentral, bool asPeripheral, Action action,
                                           ErrorAction errorAction) {
    InitSceneObject(std::move(action), std::move(errorAction));
    // A plain function: the library may keep its address for the life of the process.
    BluetoothLEOSX::ConnectSendMessageCallback(&OsxGatt::SendMessageCallback);
    BluetoothLEOSX::OSXBluetoothLEInitialize(asCentral, asPeripheral);
    BluetoothDeviceScript* receiver;
    {
        // The mutex covers just the read of the pointer and is free again before the Windows
        // driver is initialised.
        std::lock_guard lock(ReceiverMutex());
        receiver = bluetoothDeviceScript();
    }
    // Connecting there goes to the Windows driver, which only polls and answers once initialised.
    if (LinkRoute() == Route::WindowsDriver)
        BluetoothLEW32::Instance().Initialize(receiver, asCentral, asPeripheral);
    return receiver;
}

// The lambda captures action by reference and moves it into the receiver, so it must run before
// this method returns. It comes ahead of the library call because the answer may follow at once.
void OsxGatt::DeInitialize(Action action) {
    WithReceiver(
        [&](BluetoothDeviceScript& receiver) { receiver.DeinitializedAction = Share(std::move(action)); });
    BluetoothLEOSX::OSXBluetoothLEDeInitialize();
}

// The library offers no function for switching Bluetooth, the scan mode or the connection
// priority, so these three requests do nothing.
void OsxGatt::BluetoothEnable(bool) {}

void OsxGatt::BluetoothScanMode(ScanMode) {}

void OsxGatt::BluetoothConnectionPriority(ConnectionPriority) {}

void OsxGatt::PauseMessages(bool isPaused) {
    BluetoothLEOSX::OSXBluetoothLEPauseMessages(isPaused);
}

void OsxGatt::RequestMtu(const std::string& name, int mtu, MtuAction action) {
    const auto shared = StoreMtuAction(std::move(action));
    // The editor has no link to negotiate on.
    if (Application::IsEditor()) Call(shared, std::string_view(name), 0);
    // mtu is limited at the upper end only: 512 goes out as 184, while 100 goes out as 100.
    BluetoothLEOSX::OSXBluetoothLERequestMtu(name.c_str(), std::min(mtu, kMaxMtu));
}

void OsxGatt::ScanForPeripheralsWithServices(std::span<const std::string> serviceUUIDs,
                                             AddressNameAction action,
                                             AdvertisingAction actionAdvertisingInfo, bool rssiOnly,
                                             bool clearPeripheralList, int /*recordType*/) {
    // Every advertisement is wanted only by someone who listens to each of them.
    const bool allowDuplicates = static_cast<bool>(actionAdvertisingInfo);
    // allowDuplicates is read before this line because the move may leave actionAdvertisingInfo
    // empty; tested afterwards, it could come out false although the caller did pass a listener.
    StoreScanActions(std::move(action), std::move(actionAdvertisingInfo));
    // The temporary optional from ServiceFilter lives until the end of this full expression, so
    // the pointer OrNull takes from it stays valid for the whole call. Keeping that pointer in a
    // variable of its own would leave it dangling.
    BluetoothLEOSX::OSXBluetoothLEScanForPeripheralsWithServices(
        OrNull(ServiceFilter(serviceUUIDs)), allowDuplicates, rssiOnly, clearPeripheralList);
}

void OsxGatt::RetrieveListOfPeripheralsWithServices(std::span<const std::string> serviceUUIDs,
                                                    AddressNameAction action) {
    StoreRetrieveAction(std::move(action));
    BluetoothLEOSX::OSXBluetoothLERetrieveListOfPeripheralsWithServices(OrNull(ServiceFilter(serviceUUIDs)));
}

void OsxGatt::StopScan() {
    BluetoothLEOSX::OSXBluetoothLEStopScan();
}

void OsxGatt::DisconnectAll() {
    BluetoothLEOSX::OSXBluetoothLEDisconnectAll();
}

void OsxGatt::ConnectToPeripheral(const std::string& name, AddressAction connectAction,
                                  ServiceAction serviceAction, CharacteristicAction characteristicAction,
                                  AddressAction disconnectAction) {
    StoreConnectActions(std::move(connectAction), std::move(serviceAction), std::move(characteristicAction),
                        std::move(disconnectAction));
    switch (LinkRoute()) {
        case Route::Library:
            BluetoothLEOSX::OSXBluetoothLEConnectToPeripheral(name.c_str());
            break;
        case Route::WindowsDriver:
            BluetoothLEW32::Instance().ConnectToPeripheral(name);
            break;
        case Route::None:
            break;
    }
}

void OsxGatt::DisconnectPeripheral(const std::string& name, AddressAction action) {
    StoreDisconnectAction(std::move(action));
    switch (LinkRoute()) {
        case Route::Library:
            BluetoothLEOSX::OSXBluetoothLEDisconnectPeripheral(name.c_str());
            break;
        case Route::WindowsDriver:
            BluetoothLEW32::Instance().DisconnectPeripheral(name);
            break;
        case Route::None:
            break;
    }
}

void OsxGatt::ReadCharacteristic(const std::string& name, const std::string& service,
                                 const std::string& characteristic, ValueAction action) {
    StoreReadAction(name, characteristic, std::move(action));
    BluetoothLEOSX::OSXBluetoothLEReadCharacteristic(name.c_str(), service.c_str(), characteristic.c_str());
}

void OsxGatt::WriteCharacteristic(const std::string& name, const std::string& service,
                                  const std::string& characteristic, Bytes data, int length,
                                  bool withResponse, AddressAction action) {
    StoreWriteAction(std::move(action));
    switch (LinkRoute()) {
        case Route::Library:
            // An empty payload is passed as an explicit null pointer, since data() of an empty
            // range need not be null.
            BluetoothLEOSX::OSXBluetoothLEWriteCharacteristic(
                name.c_str(), service.c_str(), characteristic.c_str(), data.empty() ? nullptr : data.data(),
                length, withResponse);
            break;
        case Route::WindowsDriver:
            // That driver writes without response only.
            BluetoothLEW32::Instance().WriteCharacteristic(name, service, characteristic, data, length,
                                                           false);
            break;
        case Route::None:
            break;
    }
}

// service goes to the library but not into the store: the callbacks are filed by device name and
// characteristic.
void OsxGatt::SubscribeCharacteristic(const std::string& name, const std::string& service,
                                      const std::string& characteristic,
                                      NotificationAction notificationAction, ValueAction action) {
    StoreSubscription(name, characteristic, std::move(notificationAction), std::move(action));
    BluetoothLEOSX::OSXBluetoothLESubscribeCharacteristic(name.c_str(), service.c_str(),
                                                          characteristic.c_str());
}

// The native request is the same as in SubscribeCharacteristic. The two differ in which callbacks
// the receiver keeps, here the AddressNotificationAction and the AddressValueAction.
void OsxGatt::SubscribeCharacteristicWithDeviceAddress(const std::string& name, const std::string& service,
                                                       const std::string& characteristic,
                                                       AddressNotificationAction notificationAction,
                                                       AddressValueAction action) {
    StoreAddressSubscription(name, characteristic, std::move(notificationAction), std::move(action));
    BluetoothLEOSX::OSXBluetoothLESubscribeCharacteristic(name.c_str(), service.c_str(),
                                                          characteristic.c_str());
}

void OsxGatt::UnSubscribeCharacteristic(const std::string& name, const std::string& service,
                                        const std::string& characteristic, NotificationAction action) {
    StoreUnsubscription(name, characteristic, std::move(action));
    BluetoothLEOSX::OSXBluetoothLEUnSubscribeCharacteristic(name.c_str(), service.c_str(),
                                                            characteristic.c_str());
}
