/*
 * Drives Bluetooth LE on Android by handing requests to a Java plugin object. An operation stores
 * the caller's callbacks in the receiver, then names a plugin method in CallPlugin; the answers
 * arrive later as messages to the receiver, so storing has to come first. Initialize must run
 * before the others can reach the plugin, because it is what looks the plugin up. The plugin
 * reference is static, guarded by one mutex, and dropped when the receiver goes away, together
 * with the log output that holds a second reference.
 */
#include "sdk/client/transport/android/AndroidGatt.h"

#include <variant>
#include <vector>

#include "engine/android/AndroidPermissions.h"
#include "engine/android/JavaBridge.h"
#include "engine/android/JavaClass.h"
#include "engine/core/Application.h"
#include "sdk/client/KavuLogger.h"
#include "sdk/client/transport/GattImpl.h"
#include "sdk/client/transport/JavaThreadAttacher.h"

const std::string_view AndroidGatt::kPluginClassName = "com.kavu.ble.KavuBlePlugin";

std::mutex AndroidGatt::_androidMutex;
std::shared_ptr<JavaObject> AndroidGatt::_android;

namespace {

// Null covers two cases: the bridge knows no such class, or getInstance returned something other
// than an object.
std::shared_ptr<JavaObject> FindPlugin() {
    const std::shared_ptr<JavaClass> javaClass = JavaBridge::FindClass(AndroidGatt::kPluginClassName);
    if (!javaClass) return nullptr;
    JavaValue instance = javaClass->CallStatic("getInstance", {});
    // get_if gives null when the variant holds another alternative, where std::get would throw.
    auto* object = std::get_if<std::shared_ptr<JavaObject>>(&instance);
    return object ? std::move(*object) : nullptr;
}

}  // namespace

AndroidGatt::AndroidGatt() {
    // A static function, so the registration does not depend on this object still being alive when
    // the receiver goes.
    OnReceiverGone(&AndroidGatt::ReleasePlugin);
}

std::shared_ptr<JavaObject> AndroidGatt::Android() {
    std::lock_guard lock(_androidMutex);
    // Returns a copy of the pointer: the caller's plugin stays alive for its call even if
    // ReleasePlugin empties the slot right after the lock is released.
    return _android;
}

Kavu::KavuLogger& AndroidGatt::Logger() {
    static Kavu::KavuLogger logger("AndroidGatt");
    return logger;
}

void AndroidGatt::ObtainPlugin() {
    std::lock_guard lock(_androidMutex);
    // A repeated Initialize keeps the plugin and the log output it already has.
    if (_android) return;
    _android = FindPlugin();
    // The slot stays null, so CallPlugin skips its calls and the next Initialize searches again.
    if (!_android) return;
    // The lambda owns a reference of its own instead of asking Android(), so a line logged while
    // _androidMutex is held does not lock it a second time. It also keeps the plugin alive until
    // the output is replaced, which is why ReleasePlugin has to clear it.
    Kavu::KavuLogger::SetPluginOutput([plugin = _android](std::string_view line) {
        const JavaValue text = std::string(line);
        plugin->Call("androidBluetoothLog", std::span(&text, 1));
    });
}

void AndroidGatt::ReleasePlugin() {
    // Declared outside the locked block, so that the reference is given up, and the logger called,
    // only after the mutex is free.
    std::shared_ptr<JavaObject> released;
    {
        std::lock_guard lock(_androidMutex);
        released = std::move(_android);
    }
    // Null when no plugin was held, as on a second release; the log output is then left alone.
    if (released) Kavu::KavuLogger::SetPluginOutput({});
}

// The span refers to the caller's temporary argument list, which lives only until the call
// returns. The mutex is not held during the Java call, since Android() has released it by then.
void AndroidGatt::CallPlugin(std::string_view method, std::initializer_list<JavaValue> arguments) {
    if (const std::shared_ptr<JavaObject> android = Android())
        android->Call(method, std::span(arguments.begin(), arguments.size()));
}

void AndroidGatt::Log(const std::string& message) {
    Logger().Debug(message);
}

BluetoothDeviceScript* AndroidGatt::Initialize(bool asCentral, bool asPeripheral, Action action,
                                               ErrorAction errorAction) {
    Logger().Debug("Initialize");
    // Scanning needs it; the user's answer comes later and is not waited for.
    if (!AndroidPermissions::HasUserAuthorizedPermission(kLocationPermission))
        AndroidPermissions::RequestUserPermission(kLocationPermission);
    // The callbacks are in place before the plugin is told to start, so its first answer finds
    // them.
    InitSceneObject(std::move(action), std::move(errorAction));
    ObtainPlugin();
    CallPlugin("androidBluetoothInitialize", {asCentral, asPeripheral});
    // The receiver's script is read under the receiver's own lock, taken only after the plugin
    // call has returned.
    std::lock_guard lock(ReceiverMutex());
    return bluetoothDeviceScript();
}

void AndroidGatt::DeInitialize(Action action) {
    // The action is stored in the editor as well, because AnswerDeInitialized goes through the
    // receiver just as a plugin message would.
    const std::optional<std::string> receiverName = StoreDeinitializedAction(std::move(action));
    if (!Application::IsEditor()) {
        CallPlugin("androidBluetoothDeInitialize", {});
        return;
    }
    // No plugin in the editor: answer as the plugin would.
    AnswerDeInitialized(receiverName);
}

void AndroidGatt::BluetoothEnable(bool enable) {
    if (Application::IsEditor()) return;
    CallPlugin("androidBluetoothEnable", {enable});
}

void AndroidGatt::BluetoothScanMode(ScanMode scanMode) {
    if (Application::IsEditor()) return;
    // The plugin gets the bare number of the enumerator, so renumbering ScanMode would change what
    // it is asked for. The same holds for ConnectionPriority below.
    CallPlugin("androidBluetoothScanMode", {static_cast<int>(scanMode)});
}

void AndroidGatt::BluetoothConnectionPriority(ConnectionPriority connectionPriority) {
    if (Application::IsEditor()) return;
    CallPlugin("androidBluetoothConnectionPriority", {static_cast<int>(connectionPriority)});
}

void AndroidGatt::PauseMessages(bool isPaused) {
    if (Application::IsEditor()) return;
    CallPlugin("androidBluetoothPause", {isPaused});
}

void AndroidGatt::RequestMtu(const std::string& name, int mtu, MtuAction action) {
    Logger().Debug("Request MTU {0}", mtu);
    // Storing returns a shared handle to the action, which lets the editor branch call it
    // directly, with an MTU of 0.
    const auto shared = StoreMtuAction(std::move(action));
    // The editor has no link to negotiate on.
    if (Application::IsEditor()) Call(shared, std::string_view(name), 0);
    CallPlugin("androidBluetoothRequestMtu", {name, mtu});
}

void AndroidGatt::ScanForPeripheralsWithServices(std::span<const std::string> serviceUUIDs,
                                                 AddressNameAction action,
                                                 AdvertisingAction actionAdvertisingInfo, bool rssiOnly,
                                                 bool /*clearPeripheralList*/, int recordType) {
    // There is no editor check here: the actions are stored anyway, and CallPlugin does nothing
    // while no plugin is held. The flag for clearing the peripheral list has no effect in this
    // backend.
    StoreScanActions(std::move(action), std::move(actionAdvertisingInfo));
    CallPlugin("androidBluetoothScanForPeripheralsWithServices",
               {JoinServiceUuids(serviceUUIDs), rssiOnly, recordType});
}

void AndroidGatt::RetrieveListOfPeripheralsWithServices(std::span<const std::string> serviceUUIDs,
                                                        AddressNameAction action) {
    // Returns before storing, so in the editor the action is neither kept nor called.
    if (Application::IsEditor()) return;
    StoreRetrieveAction(std::move(action));
    CallPlugin("androidBluetoothRetrieveListOfPeripheralsWithServices", {JoinServiceUuids(serviceUUIDs)});
}

void AndroidGatt::StopScan() {
    if (Application::IsEditor()) return;
    CallPlugin("androidBluetoothStopScan", {});
}

void AndroidGatt::DisconnectAll() {
    if (Application::IsEditor()) return;
    CallPlugin("androidBluetoothDisconnectAll", {});
}

void AndroidGatt::ConnectToPeripheral(const std::string& name, AddressAction connectAction,
                                      ServiceAction serviceAction, CharacteristicAction characteristicAction,
                                      AddressAction disconnectAction) {
    Logger().Debug("ConnectToPeripheral " + name);
    StoreConnectActions(std::move(connectAction), std::move(serviceAction), std::move(characteristicAction),
                        std::move(disconnectAction));
    CallPlugin("androidBluetoothConnectToPeripheral", {name});
}

void AndroidGatt::DisconnectPeripheral(const std::string& name, AddressAction action) {
    StoreDisconnectAction(std::move(action));
    CallPlugin("androidBluetoothDisconnectPeripheral", {name});
}

void AndroidGatt::ReadCharacteristic(const std::string& name, const std::string& service,
                                     const std::string& characteristic, ValueAction action) {
    if (Application::IsEditor()) return;
    // The callback is stored under the normalized key, while the plugin gets the characteristic as
    // the caller spelled it.
    StoreReadAction(name, CharacteristicKey(characteristic), std::move(action));
    CallPlugin("androidReadCharacteristic", {name, service, characteristic});
}

void AndroidGatt::WriteCharacteristic(const std::string& name, const std::string& service,
                                      const std::string& characteristic, Bytes data, int length,
                                      bool withResponse, AddressAction action) {
    StoreWriteAction(std::move(action));
    // The bytes are copied into a vector the argument list owns, and length travels beside them as
    // a separate argument.
    CallPlugin("androidWriteCharacteristic",
               {name, service, characteristic, std::vector<std::uint8_t>(data.begin(), data.end()), length,
                withResponse});
}

void AndroidGatt::SubscribeCharacteristic(const std::string& name, const std::string& service,
                                          const std::string& characteristic,
                                          NotificationAction notificationAction, ValueAction action) {
    Logger().Debug("SubscribeCharacteristic");
    if (Application::IsEditor()) return;
    const std::string key = CharacteristicKey(characteristic);
    StoreSubscription(name, key, std::move(notificationAction), std::move(action));
    CallPlugin("androidSubscribeCharacteristic", {name, service, characteristic});
}

void AndroidGatt::SubscribeCharacteristicWithDeviceAddress(const std::string& name,
                                                           const std::string& service,
                                                           const std::string& characteristic,
                                                           AddressNotificationAction notificationAction,
                                                           AddressValueAction action) {
    const std::string key = CharacteristicKey(characteristic);
    StoreAddressSubscription(name, key, std::move(notificationAction), std::move(action));
    // The same plugin method as in SubscribeCharacteristic; the two differ only in which kind of
    // callback is stored, one without and one with the device address.
    CallPlugin("androidSubscribeCharacteristic", {name, service, characteristic});
}

void AndroidGatt::UnSubscribeCharacteristic(const std::string& name, const std::string& service,
                                            const std::string& characteristic, NotificationAction action) {
    if (Application::IsEditor()) return;
    const std::string key = CharacteristicKey(characteristic);
    StoreUnsubscription(name, key, std::move(action));
    CallPlugin("androidUnsubscribeCharacteristic", {name, service, characteristic});
}
