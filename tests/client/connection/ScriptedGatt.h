/*
 * Records each backend call as text and plays the device's side by feeding messages to the real
 * receiver. An operation that takes callbacks first stores them in the receiver, then records
 * itself, and recording may run a script whose messages fire those very callbacks before the
 * operation returns. Tests install the backend first, register scripts where they want immediate
 * answers, and afterwards compare the recorded lines. One mutex guards the lines and scripts,
 * while the receiver has a mutex of its own.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "sdk/client/transport/BluetoothDeviceScript.h"
#include "sdk/client/transport/Gatt.h"
#include "sdk/client/transport/GattImpl.h"
#include "util/AsciiCase.h"

// A backend for tests. Every call is recorded as one line, the operation and its arguments separated by
// blanks ("ConnectToPeripheral AA", "RequestMtu AA 512"; service lists joined by "|", bytes in upper-case
// hex, booleans as true/false, enumerations as numbers). The callbacks go into the real receiver as the
// platform backends put them there, and the test answers through the receiver's messages: later with
// Send(), or at once, on the calling thread, for the operations given a script with Answer().
class ScriptedGatt : public Gatt {
public:
    using Args = std::vector<std::string>;
    // The messages that answer one call, given its arguments.
    using Script = std::function<std::vector<std::string>(const Args& args)>;

    // Makes a ScriptedGatt the backend of the current platform; before anything reads GattImpl::Instance().
    static ScriptedGatt& Install() {
        // Registering only supplies a factory; the Instance() call on the next line makes the
        // object. If a backend of another type already exists, the cast gives null and the test
        // stops with an exception.
        GattImpl::RegisterBackend(Application::Platform(), [] { return std::make_unique<ScriptedGatt>(); });
        auto* gatt = dynamic_cast<ScriptedGatt*>(&GattImpl::Instance());
        if (!gatt) throw std::logic_error("the backend was created before ScriptedGatt::Install");
        return *gatt;
    }

    // Delivers one message to the receiver, on this thread; dropped when there is no receiver.
    static void Send(std::string_view message) {
        BluetoothDeviceScript* receiver;
        {
            // Held only while the pointer is read. The message is delivered after the lock is
            // released, because a callback may call back into this backend, and Initialize takes
            // the same mutex.
            std::lock_guard lock(ReceiverMutex());
            receiver = bluetoothDeviceScript();
        }
        if (receiver) receiver->OnBluetoothMessage(message);
    }

    void Answer(std::string operation, Script script) {
        // A second script for an operation replaces the first. An empty script turns answering off
        // again, since Record checks for one before calling it.
        std::lock_guard lock(_mutex);
        _scripts.insert_or_assign(std::move(operation), std::move(script));
    }

    std::vector<std::string> Calls() const {
        // Returns a copy made under the lock, so the caller can walk it while other threads go on
        // recording.
        std::lock_guard lock(_mutex);
        return _calls;
    }
    std::vector<std::string> TakeCalls() {
        std::lock_guard lock(_mutex);
        // Hands over the lines and leaves the record empty, so a later Count or CountOf covers
        // only calls made after this one.
        return std::exchange(_calls, {});
    }
    // Calls whose line is exactly this one.
    std::size_t Count(std::string_view line) const {
        std::lock_guard lock(_mutex);
        return static_cast<std::size_t>(std::count(_calls.begin(), _calls.end(), line));
    }
    // Calls of this operation, whatever their arguments.
    std::size_t CountOf(std::string_view operation) const {
        std::lock_guard lock(_mutex);
        // Compares the text before the first blank: "RequestMtu AA 512" counts for "RequestMtu"
        // but not for "Request". A line without arguments, such as "StopScan", has no blank; find
        // then gives npos and substr keeps the whole line.
        return static_cast<std::size_t>(std::count_if(
            _calls.begin(), _calls.end(),
            [&](const std::string& call) { return call.substr(0, call.find(' ')) == operation; }));
    }

    // Log messages land in the same record as the operations, so a test comparing the full list of
    // calls sees them too.
    void Log(const std::string& message) override { Record("Log", {message}); }

    BluetoothDeviceScript* Initialize(bool asCentral, bool asPeripheral, Action action,
                                      ErrorAction errorAction) override {
        // The callbacks must be in place before Record, which may answer at once from a script.
        // The receiver is looked up again after that, under its mutex, because the answer may have
        // run arbitrary callbacks in between.
        InitSceneObject(std::move(action), std::move(errorAction));
        Record("Initialize", {Text(asCentral), Text(asPeripheral)});
        std::lock_guard lock(ReceiverMutex());
        return bluetoothDeviceScript();
    }

    void DeInitialize(Action action) override {
        // Stored before the call is recorded; the other way round, a scripted answer would arrive
        // while the previous callback was still set.
        WithReceiver([&](BluetoothDeviceScript& r) { r.DeinitializedAction = Share(std::move(action)); });
        Record("DeInitialize", {});
    }

    void BluetoothEnable(bool enable) override { Record("BluetoothEnable", {Text(enable)}); }
    void BluetoothScanMode(ScanMode scanMode) override { Record("BluetoothScanMode", {Number(scanMode)}); }
    void BluetoothConnectionPriority(ConnectionPriority priority) override {
        Record("BluetoothConnectionPriority", {Number(priority)});
    }
    void PauseMessages(bool isPaused) override { Record("PauseMessages", {Text(isPaused)}); }

    void RequestMtu(const std::string& name, int mtu, MtuAction action) override {
        WithReceiver([&](BluetoothDeviceScript& r) { r.RequestMtuAction = Share(std::move(action)); });
        Record("RequestMtu", {name, std::to_string(mtu)});
    }

    void ScanForPeripheralsWithServices(std::span<const std::string> serviceUUIDs, AddressNameAction action,
                                        AdvertisingAction actionAdvertisingInfo, bool rssiOnly,
                                        bool clearPeripheralList, int recordType) override {
        WithReceiver([&](BluetoothDeviceScript& r) {
            // The device list is emptied on every scan, whatever clearPeripheralList says; that
            // flag is only recorded.
            r.DiscoveredDeviceList.clear();
            r.DiscoveredPeripheralAction = Share(std::move(action));
            r.DiscoveredPeripheralWithAdvertisingInfoAction = Share(std::move(actionAdvertisingInfo));
        });
        Record("ScanForPeripheralsWithServices", {JoinServiceUuids(serviceUUIDs), Text(rssiOnly),
                                                  Text(clearPeripheralList), std::to_string(recordType)});
    }

    void RetrieveListOfPeripheralsWithServices(std::span<const std::string> serviceUUIDs,
                                               AddressNameAction action) override {
        WithReceiver([&](BluetoothDeviceScript& r) {
            // Uses the same device list as scanning, so retrieving also forgets what a scan has
            // found.
            r.DiscoveredDeviceList.clear();
            r.RetrievedConnectedPeripheralAction = Share(std::move(action));
        });
        Record("RetrieveListOfPeripheralsWithServices", {JoinServiceUuids(serviceUUIDs)});
    }

    void StopScan() override { Record("StopScan", {}); }
    void DisconnectAll() override { Record("DisconnectAll", {}); }

    void ConnectToPeripheral(const std::string& name, AddressAction connectAction,
                             ServiceAction serviceAction, CharacteristicAction characteristicAction,
                             AddressAction disconnectAction) override {
        // These four callbacks sit in single slots, not keyed by device: connecting to a second
        // peripheral replaces the ones given for the first.
        WithReceiver([&](BluetoothDeviceScript& r) {
            r.ConnectedPeripheralAction = Share(std::move(connectAction));
            r.DiscoveredServiceAction = Share(std::move(serviceAction));
            r.DiscoveredCharacteristicAction = Share(std::move(characteristicAction));
            r.ConnectedDisconnectPeripheralAction = Share(std::move(disconnectAction));
        });
        Record("ConnectToPeripheral", {name});
    }

    void DisconnectPeripheral(const std::string& name, AddressAction action) override {
        // A different slot from the disconnect callback given to ConnectToPeripheral, which this
        // call leaves in place.
        WithReceiver(
            [&](BluetoothDeviceScript& r) { r.DisconnectedPeripheralAction = Share(std::move(action)); });
        Record("DisconnectPeripheral", {name});
    }

    void ReadCharacteristic(const std::string& name, const std::string& service,
                            const std::string& characteristic, ValueAction action) override {
        WithReceiver([&](BluetoothDeviceScript& r) {
            // Keyed by device and characteristic; the service is recorded but is no part of the
            // key. SubscribeCharacteristic writes the same slot, so a read after a subscription
            // replaces that subscription's value callback.
            r.DidUpdateCharacteristicValueAction[name][Key(characteristic)] = Share(std::move(action));
        });
        Record("ReadCharacteristic", {name, service, characteristic});
    }

    void WriteCharacteristic(const std::string& name, const std::string& service,
                             const std::string& characteristic, Bytes data, int length, bool withResponse,
                             AddressAction action) override {
        // One slot for all writes: a second write replaces the callback of the first, even for
        // another characteristic or device.
        WithReceiver(
            [&](BluetoothDeviceScript& r) { r.DidWriteCharacteristicAction = Share(std::move(action)); });
        // The hex text covers all of data and is not cut to length, which follows as a separate
        // argument. Empty data gives an empty argument, so the line then has two blanks in a row.
        Record("WriteCharacteristic",
               {name, service, characteristic, Hex(data), std::to_string(length), Text(withResponse)});
    }

    void SubscribeCharacteristic(const std::string& name, const std::string& service,
                                 const std::string& characteristic, NotificationAction notificationAction,
                                 ValueAction action) override {
        WithReceiver([&](BluetoothDeviceScript& r) {
            r.DidUpdateNotificationStateForCharacteristicAction[name][Key(characteristic)] =
                Share(std::move(notificationAction));
            r.DidUpdateCharacteristicValueAction[name][Key(characteristic)] = Share(std::move(action));
        });
        Record("SubscribeCharacteristic", {name, service, characteristic});
    }

    void SubscribeCharacteristicWithDeviceAddress(const std::string& name, const std::string& service,
                                                  const std::string& characteristic,
                                                  AddressNotificationAction notificationAction,
                                                  AddressValueAction action) override {
        WithReceiver([&](BluetoothDeviceScript& r) {
            const std::string key = Key(characteristic);
            r.DidUpdateNotificationStateForCharacteristicWithDeviceAddressAction[name][key] =
                Share(std::move(notificationAction));
            // Clears the callback without an address that an earlier SubscribeCharacteristic may
            // have left for this characteristic, so that only the newer one is set for
            // notification states.
            r.DidUpdateNotificationStateForCharacteristicAction[name][key] = nullptr;
            r.DidUpdateCharacteristicValueWithDeviceAddressAction[name][key] = Share(std::move(action));
        });
        Record("SubscribeCharacteristicWithDeviceAddress", {name, service, characteristic});
    }

    void UnSubscribeCharacteristic(const std::string& name, const std::string& service,
                                   const std::string& characteristic, NotificationAction action) override {
        WithReceiver([&](BluetoothDeviceScript& r) {
            const std::string key = Key(characteristic);
            // The reverse of the step in subscribing with an address: here the address form is
            // cleared and the plain form receives the state change. The value callbacks are not
            // touched.
            r.DidUpdateNotificationStateForCharacteristicWithDeviceAddressAction[name][key] = nullptr;
            r.DidUpdateNotificationStateForCharacteristicAction[name][key] = Share(std::move(action));
        });
        Record("UnSubscribeCharacteristic", {name, service, characteristic});
    }

private:
    // The receiver looks value callbacks up by the lower-cased characteristic, as the Android backend
    // keys them; tests report notification states in that same form.
    static std::string Key(std::string_view characteristic) {
        // Lower-casing comes last, so keys match whatever letter case the caller or FullUUID uses.
        return Kavu::Util::LowerAscii(FullUUID(characteristic));
    }
    static std::string Text(bool value) { return value ? "true" : "false"; }
    template <class Enum>
    static std::string Number(Enum value) {
        // The cast is needed because std::to_string takes no scoped enumeration.
        return std::to_string(static_cast<int>(value));
    }
    static std::string Hex(Bytes data) {
        constexpr std::string_view digits = "0123456789ABCDEF";
        std::string hex;
        for (const std::uint8_t byte : data) {
            // High half first, and always two digits: 0x3A gives "3A" and 0x05 gives "05".
            hex += digits[byte >> 4];
            hex += digits[byte & 0x0F];
        }
        return hex;
    }

    // Records the call, then delivers its scripted answer outside the lock: answers come back into the
    // backend.
    void Record(const std::string& operation, const Args& args) {
        // A copy, taken under the lock and run after it is released. The script may therefore call
        // Answer for its own operation without destroying the function that is running, and may
        // read Calls without locking the mutex twice.
        Script script;
        {
            std::lock_guard lock(_mutex);
            std::string line = operation;
            // Each argument brings its own leading blank, so a call without arguments is recorded
            // as the bare operation name.
            for (const std::string& arg : args) line += " " + arg;
            _calls.push_back(std::move(line));
            if (const auto found = _scripts.find(operation); found != _scripts.end()) script = found->second;
        }
        // The script runs once and returns its complete list before the first message goes out.
        // The call is already recorded by then, so callbacks fired by the answers find it in
        // Calls, and calls they make are listed after it.
        if (script)
            for (const std::string& message : script(args)) Send(message);
    }

    // Mutable so that the const readers can lock it. It is not recursive, so nothing that may come
    // back into this object can run while it is held.
    mutable std::mutex _mutex;
    std::vector<std::string> _calls;
    std::map<std::string, Script, std::less<>> _scripts;
};
