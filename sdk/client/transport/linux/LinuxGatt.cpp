/*
 * Turns the calls of the Gatt interface into requests to a BluezCentral. A typical call first
 * stores the caller's callback, then takes a strong reference to the central and passes the
 * request on; the answer comes back later as a message to the receiver. Initialize has to come
 * first, as it opens the bus and puts the central into the receiver's LinuxBusSession. Without a
 * central, requests go no further than storing their callbacks, except DeInitialize, which is
 * answered at once.
 */
#include "sdk/client/transport/linux/LinuxGatt.h"

#include <sdbus-c++/Error.h>

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "sdk/client/KavuLogger.h"
#include "sdk/client/transport/linux/BluezCentral.h"
#include "sdk/client/transport/linux/BluezConnection.h"
#include "sdk/client/transport/linux/LinuxBusSession.h"

namespace {

// The method the engine is asked to call on the receiver, both for the central's messages and for
// the error that Open posts itself.
constexpr const char* kReceiverMethod = "OnBluetoothMessage";

}  // namespace

LinuxGatt::LinuxGatt(std::string busAddress) : _busAddress(std::move(busAddress)) {}

Kavu::KavuLogger& LinuxGatt::Logger() {
    // Allocated once and never deleted, so that logging still works while other static objects are
    // being destroyed at exit.
    static auto* logger = new Kavu::KavuLogger("LinuxGatt");
    return *logger;
}

std::shared_ptr<BluezCentral> LinuxGatt::Central() {
    std::lock_guard lock(_mutex);
    // The strong reference keeps the central alive for the length of the caller's request, even if
    // the session drops its own meanwhile. The mutex is released on return, so it is not held
    // while the central works.
    return _central.lock();
}

void LinuxGatt::Synchronize() {
    if (const auto central = Central()) central->Synchronize();
}

void LinuxGatt::Log(const std::string& message) {
    Logger().Debug(message);
}

BluetoothDeviceScript* LinuxGatt::Initialize(bool, bool, Action action, ErrorAction errorAction) {
    Logger().Debug("Initialize");
    // Comes before the bus is opened, because Open needs the receiver's name and posts a failure
    // to it.
    InitSceneObject(std::move(action), std::move(errorAction));
    BluetoothDeviceScript* receiver;
    {
        // Held just long enough to read the pointer, and released before the bus is opened.
        std::lock_guard lock(ReceiverMutex());
        receiver = bluetoothDeviceScript();
    }
    if (!receiver) return nullptr;
    SceneObject& object = receiver->Object();
    auto* session = object.GetComponent<LinuxBusSession>();
    // A repeated Initialize on the same receiver finds the session here, and reuses its central
    // instead of opening a second connection.
    if (!session) session = &object.AddComponent<LinuxBusSession>();
    if (!session->central) {
        session->central = Open(object.Name());
        // The receiver is returned even without a bus, since the error reaches it as a message.
        // The session stays with an empty central, so a later Initialize tries to open the bus
        // again.
        if (!session->central) return receiver;
        std::lock_guard lock(_mutex);
        // Assigned to a weak pointer, so this object does not keep the connection open once the
        // session lets go of it.
        _central = session->central;
    }
    // Runs for a new central and for a reused one, after _central is set, so other calls can
    // already reach it.
    session->central->Initialize();
    return receiver;
}

std::shared_ptr<BluezCentral> LinuxGatt::Open(const std::string& receiverName) const {
    try {
        // The callback captures a copy of the receiver's name, not the object: the receiver owns
        // the central through its session, and a pointer back could outlive it.
        return std::make_shared<BluezCentral>(_busAddress, [receiverName](std::string message) {
            Engine::Post(receiverName, kReceiverMethod, std::move(message));
        });
    } catch (const sdbus::Error& error) {
        const std::string bus = _busAddress.empty() ? "system bus" : "bus at " + _busAddress;
        Logger().Error("No D-Bus {0}: {1}", bus, error.getMessage());
        // The receiver gets the D-Bus error name, while the log above has the readable message.
        Engine::Post(receiverName, kReceiverMethod,
                     "Error~no D-Bus " + BluezConnection::Field(bus) + ": " + error.getName());
        return nullptr;
    }
}

void LinuxGatt::DeInitialize(Action action) {
    // The name is kept for the case without a central, where nobody else would answer and the
    // caller would wait for its action in vain.
    const std::optional<std::string> receiverName = StoreDeinitializedAction(std::move(action));
    if (const auto central = Central())
        central->DeInitialize();
    else
        AnswerDeInitialized(receiverName);
}

void LinuxGatt::BluetoothEnable(bool enable) {
    if (const auto central = Central()) central->Power(enable);
}

// This and the next two calls have no effect in this backend: they send nothing and report
// nothing.
void LinuxGatt::BluetoothScanMode(ScanMode) {}

void LinuxGatt::BluetoothConnectionPriority(ConnectionPriority) {}

void LinuxGatt::PauseMessages(bool) {}

// The requested size is ignored: the central is given just the device, and the action waits for
// its answer.
void LinuxGatt::RequestMtu(const std::string& name, int, MtuAction action) {
    StoreMtuAction(std::move(action));
    if (const auto central = Central()) central->RequestMtu(name);
}

void LinuxGatt::ScanForPeripheralsWithServices(std::span<const std::string> serviceUUIDs,
                                               AddressNameAction action,
                                               AdvertisingAction actionAdvertisingInfo, bool, bool, int) {
    StoreScanActions(std::move(action), std::move(actionAdvertisingInfo));
    // The UUIDs are copied, because the span refers to the caller's memory. The three unnamed
    // parameters have no effect here.
    if (const auto central = Central()) central->Scan({serviceUUIDs.begin(), serviceUUIDs.end()});
}

void LinuxGatt::RetrieveListOfPeripheralsWithServices(std::span<const std::string> serviceUUIDs,
                                                      AddressNameAction action) {
    StoreRetrieveAction(std::move(action));
    if (const auto central = Central())
        central->RetrieveConnected({serviceUUIDs.begin(), serviceUUIDs.end()});
}

void LinuxGatt::StopScan() {
    if (const auto central = Central()) central->StopScan();
}

void LinuxGatt::DisconnectAll() {
    if (const auto central = Central()) central->DisconnectAll();
}

void LinuxGatt::ConnectToPeripheral(const std::string& name, AddressAction connectAction,
                                    ServiceAction serviceAction, CharacteristicAction characteristicAction,
                                    AddressAction disconnectAction) {
    Logger().Debug("ConnectToPeripheral " + name);
    // All four callbacks are stored before the request goes out, so that an early answer finds
    // them in place.
    StoreConnectActions(std::move(connectAction), std::move(serviceAction), std::move(characteristicAction),
                        std::move(disconnectAction));
    if (const auto central = Central()) central->Connect(name);
}

void LinuxGatt::DisconnectPeripheral(const std::string& name, AddressAction action) {
    StoreDisconnectAction(std::move(action));
    if (const auto central = Central()) central->Disconnect(name);
}

void LinuxGatt::ReadCharacteristic(const std::string& name, const std::string& service,
                                   const std::string& characteristic, ValueAction action) {
    // The same key stores the action and travels with the request, so both sides name the
    // characteristic alike. The subscription methods below do the same.
    const std::string key = CharacteristicKey(characteristic);
    StoreReadAction(name, key, std::move(action));
    if (const auto central = Central()) central->Read(name, service, characteristic, key);
}

void LinuxGatt::WriteCharacteristic(const std::string& name, const std::string& service,
                                    const std::string& characteristic, Bytes data, int length,
                                    bool withResponse, AddressAction action) {
    StoreWriteAction(std::move(action));
    // Keeps the copied range inside data: with 20 bytes, a length of 50 sends 20, a length of 8
    // sends 8 and a length of -1 sends none.
    const auto size = static_cast<std::size_t>(std::clamp<int>(length, 0, static_cast<int>(data.size())));
    if (const auto central = Central())
        central->Write(name, service, characteristic, {data.begin(), data.begin() + size}, withResponse);
}

void LinuxGatt::SubscribeCharacteristic(const std::string& name, const std::string& service,
                                        const std::string& characteristic,
                                        NotificationAction notificationAction, ValueAction action) {
    const std::string key = CharacteristicKey(characteristic);
    StoreSubscription(name, key, std::move(notificationAction), std::move(action));
    if (const auto central = Central()) central->Subscribe(name, service, characteristic, key);
}

// Differs from SubscribeCharacteristic just in the kind of callbacks stored; the request to the
// central is the same.
void LinuxGatt::SubscribeCharacteristicWithDeviceAddress(const std::string& name, const std::string& service,
                                                         const std::string& characteristic,
                                                         AddressNotificationAction notificationAction,
                                                         AddressValueAction action) {
    const std::string key = CharacteristicKey(characteristic);
    StoreAddressSubscription(name, key, std::move(notificationAction), std::move(action));
    if (const auto central = Central()) central->Subscribe(name, service, characteristic, key);
}

void LinuxGatt::UnSubscribeCharacteristic(const std::string& name, const std::string& service,
                                          const std::string& characteristic, NotificationAction action) {
    const std::string key = CharacteristicKey(characteristic);
    // The callback is handed over before the central is asked, as in the other requests, and under
    // the key that the subscription used.
    StoreUnsubscription(name, key, std::move(action));
    if (const auto central = Central()) central->Unsubscribe(name, service, characteristic, key);
}
