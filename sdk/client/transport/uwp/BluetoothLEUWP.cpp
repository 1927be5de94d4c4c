/*
 * Starts requests on the platform's BLE stack and turns its events into text messages, a command
 * and its fields joined by "~". Requests take a copy of the stack pointer through Stack() and use
 * it without holding _mutex; events reach the overrides and leave through Report, which posts them
 * to the receiver's object. _mutex guards the stack, the receiver's name and _rssiOnly. Until
 * Initialize has run, and again after ForgetReceiver, requests do nothing and reports are dropped.
 */
#include "sdk/client/transport/uwp/BluetoothLEUWP.h"

#include "engine/core/Engine.h"
#include "engine/core/EngineLog.h"
#include "engine/core/SceneObject.h"
#include "sdk/client/transport/BluetoothDeviceScript.h"
#include "util/Base64.h"

BluetoothLEUWP& BluetoothLEUWP::Instance() {
    // Thread-safe first use; never released, as the platform's stack may report until the process ends.
    static const std::shared_ptr<BluetoothLEUWP>* const instance = [] {
        // The outer shared_ptr sits on the heap and is not deleted, so no destructor runs at exit.
        // _self can be set only once a shared_ptr owns the object, so that follows here and not in
        // the constructor.
        auto* shared = new std::shared_ptr<BluetoothLEUWP>(std::make_shared<BluetoothLEUWP>(Passkey{}));
        (*shared)->_self = *shared;
        Gatt::OnReceiverGone([uwp = shared->get()] { uwp->ForgetReceiver(); });
        return shared;
    }();
    return **instance;
}

void BluetoothLEUWP::ForgetReceiver() {
    // Declared before the lock so that it is destroyed after the lock is released. If this was the
    // last reference, the stack then goes without _mutex held; a report made during its
    // destruction would otherwise lock the same mutex twice.
    std::shared_ptr<UwpBluetooth> released;
    std::lock_guard lock(_mutex);
    _bluetoothDeviceScript.clear();
    released = std::move(_stack);
}

// The copy keeps the stack alive for the caller's request even if ForgetReceiver lets go of it on
// another thread meanwhile.
std::shared_ptr<UwpBluetooth> BluetoothLEUWP::Stack() const {
    std::lock_guard lock(_mutex);
    return _stack;
}

void BluetoothLEUWP::Report(std::string message) const {
    std::string receiver;
    {
        std::lock_guard lock(_mutex);
        receiver = _bluetoothDeviceScript;
    }
    if (!receiver.empty()) Engine::Post(std::move(receiver), "OnBluetoothMessage", std::move(message));
}

void BluetoothLEUWP::Log(const std::string& message) {
    EngineLog::Info(message);
}

// The name of the receiver's object is kept, not its pointer, so a late event does not touch a
// destroyed receiver. A null bluetoothDeviceScript gives an empty name, which makes Report drop
// everything, even the answers below.
void BluetoothLEUWP::Initialize(BluetoothDeviceScript* bluetoothDeviceScript, bool, bool) {
    std::shared_ptr<UwpBluetooth> stack = UwpBluetooth::Current();
    {
        std::lock_guard lock(_mutex);
        _bluetoothDeviceScript =
            bluetoothDeviceScript ? bluetoothDeviceScript->Object().Name() : std::string();
        _stack = stack;
    }
    if (!stack) {
        Report("Error~No Bluetooth stack on this platform");
        return;
    }
    stack->SetEvents(_self);
    Report("Initialized");
}

// Answers even without a stack, provided a receiver is known. Both are kept, so events that arrive
// later are still reported.
void BluetoothLEUWP::DeInitialize() {
    if (const auto stack = Stack()) stack->StopWatcher();
    Report("DeInitialized");
}

void BluetoothLEUWP::ConnectionPriority(Gatt::ConnectionPriority connectionPriority) {
    if (const auto stack = Stack()) stack->SetConnectionPriority(static_cast<int>(connectionPriority));
}

void BluetoothLEUWP::ScanForPeripheralsWithServices(std::span<const std::string> serviceUUIDs, bool rssiOnly,
                                                    bool /*clearPeripheralList*/, int /*recordType*/) {
    {
        // Set before the watcher starts, so the first advertisement already sees the new value.
        std::lock_guard lock(_mutex);
        _rssiOnly = rssiOnly;
    }
    if (const auto stack = Stack()) stack->StartWatcher({serviceUUIDs.begin(), serviceUUIDs.end()});
}

void BluetoothLEUWP::StopScan() {
    if (const auto stack = Stack()) stack->StopWatcher();
}

void BluetoothLEUWP::ConnectToPeripheral(const std::string& id) {
    if (const auto stack = Stack()) stack->Connect(id);
}

void BluetoothLEUWP::DisconnectPeripheral(const std::string& id) {
    if (const auto stack = Stack()) stack->Disconnect(id);
}

void BluetoothLEUWP::RequestMTU(const std::string& id) {
    if (const auto stack = Stack()) stack->RequestMaxPduSize(id);
}

void BluetoothLEUWP::SubscribeCharacteristicWithDeviceAddress(const std::string& id,
                                                              const std::string& serviceUuid,
                                                              const std::string& characteristicUuid) {
    if (const auto stack = Stack()) stack->SetNotifications(id, serviceUuid, characteristicUuid, true);
}

void BluetoothLEUWP::UnSubscribeCharacteristic(const std::string& id, const std::string& serviceUuid,
                                               const std::string& characteristicUuid) {
    if (const auto stack = Stack()) stack->SetNotifications(id, serviceUuid, characteristicUuid, false);
}

// A negative length counts as 0; cast directly, it would become a huge size and the whole of data
// would be sent. With 20 bytes of data, length 5 sends 5, 50 sends 20 and -1 sends none.
void BluetoothLEUWP::WriteCharacteristic(const std::string& id, const std::string& serviceUuid,
                                         const std::string& characteristicUuid, Bytes data, int length,
                                         bool withResponse) {
    // Only the first length bytes are written.
    const std::size_t count = std::min(data.size(), static_cast<std::size_t>(std::max(length, 0)));
    if (const auto stack = Stack())
        stack->Write(id, serviceUuid, characteristicUuid,
                     {data.begin(), data.begin() + static_cast<std::ptrdiff_t>(count)}, withResponse);
}

void BluetoothLEUWP::OnAdvertisementReceived(const std::string& address, const std::string& localName,
                                             int rssi, const std::vector<std::uint8_t>& data) {
    bool rssiOnly;
    {
        std::lock_guard lock(_mutex);
        rssiOnly = _rssiOnly;
    }
    // The last "~" stays when the data is left out, so the number of separators is the same either
    // way, as in DiscoveredPeripheral~address~name~-60~ with rssiOnly set.
    Report("DiscoveredPeripheral~" + address + "~" + localName + "~" + std::to_string(rssi) + "~" +
           (rssiOnly ? std::string() : Kavu::Util::Base64::Encode(data)));
}

void BluetoothLEUWP::OnConnectionStatusChanged(const std::string& address, bool connected) {
    Report((connected ? "ConnectedPeripheral~" : "DisconnectedPeripheral~") + address);
}

void BluetoothLEUWP::OnGattServicesFound(const std::string& address,
                                         const std::vector<GattService>& services) {
    // A service is reported ahead of its characteristics; one with two characteristics gives three
    // messages.
    for (const GattService& service : services) {
        Report("DiscoveredService~" + address + "~" + service.uuid);
        for (const std::string& characteristic : service.characteristics)
            Report("DiscoveredCharacteristic~" + address + "~" + service.uuid + "~" + characteristic);
    }
}

void BluetoothLEUWP::OnMaxPduSizeChanged(const std::string& address, int maxPduSize) {
    Report("MtuChanged~" + address + "~" + std::to_string(maxPduSize));
}

void BluetoothLEUWP::OnNotificationsChanged(const std::string& address, const std::string& characteristic,
                                            bool) {
    Report("DidUpdateNotificationStateForCharacteristic~" + address + "~" + characteristic);
}

void BluetoothLEUWP::OnValueChanged(const std::string& address, const std::string& characteristic,
                                    const std::vector<std::uint8_t>& value) {
    // The bytes travel as Base64 because the message is text: 01 02 03 becomes AQID, and an empty
    // value leaves the last field empty.
    Report("DidUpdateValueForCharacteristic~" + address + "~" + characteristic + "~" +
           Kavu::Util::Base64::Encode(value));
}

void BluetoothLEUWP::OnWriteCompleted(const std::string&, const std::string& characteristic) {
    Report("DidWriteCharacteristic~" + characteristic);
}
