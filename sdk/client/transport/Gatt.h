#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "sdk/client/transport/Callback.h"
#include "sdk/client/transport/VersionedMutex.h"

class BluetoothDeviceScript;

// The one abstract BLE backend (GATT central). An operation returns nothing of its own: it stores the
// caller's callbacks in the receiver and starts the platform request; the platform answers later with a
// text message that the receiver turns into a call of the stored callback.
class Gatt {
public:
    enum class ScanMode : std::int32_t { LowPower = 0, Balanced = 1, LowLatency = 2 };
    enum class ConnectionPriority : std::int32_t { LowPower = 0, Balanced = 1, High = 2 };
    enum class CharacteristicProperties : std::int32_t {
        Broadcast = 1,
        Read = 2,
        WriteWithoutResponse = 4,
        Write = 8,
        Notify = 16,
        Indicate = 32,
        AuthenticatedSignedWrites = 64,
        ExtendedProperties = 128,
        NotifyEncryptionRequired = 256,
        IndicateEncryptionRequired = 512,
    };
    enum class CharacteristicPermissions : std::int32_t {
        Readable = 1,
        Writeable = 16,
        ReadEncryptionRequired = 2,
        WriteEncryptionRequired = 32,
    };
    enum class iOSProximity : std::int32_t { Unknown = 0, Immediate = 1, Near = 2, Far = 3 };

    using Action = Callback<>;
    using ErrorAction = Callback<std::string_view>;
    using AddressAction = Callback<std::string_view>;
    using AddressNameAction = Callback<std::string_view, std::string_view>;
    using AdvertisingAction = Callback<std::string_view, std::string_view, int, Bytes>;
    using ServiceAction = Callback<std::string_view, std::string_view>;
    using CharacteristicAction = Callback<std::string_view, std::string_view, std::string_view>;
    using MtuAction = Callback<std::string_view, int>;
    using ValueAction = Callback<std::string_view, Bytes>;
    using AddressValueAction = Callback<std::string_view, std::string_view, Bytes>;
    using NotificationAction = Callback<std::string_view>;
    using AddressNotificationAction = Callback<std::string_view, std::string_view>;

    virtual ~Gatt() = default;

    // The receiver shared by every backend; null until InitSceneObject ran, and again once the receiver
    // is destroyed. Read it, and touch the receiver's callback fields, only while holding ReceiverMutex():
    // backends store callbacks from timer threads too. Its version tells the receiver when a stored
    // callback may have changed.
    static BluetoothDeviceScript* bluetoothDeviceScript();
    static VersionedMutex& ReceiverMutex();

    // Runs store(receiver) under the receiver lock when the receiver exists; returns whether it did.
    template <class Store>
    static bool WithReceiver(Store&& store);

    // Finds or creates the persistent "BluetoothLEReceiver" object and its receiver, and sets the
    // receiver's initialised and error callbacks. Main thread.
    static void InitSceneObject(Action action, ErrorAction errorAction);

    // Runs handler on the main thread whenever the receiver goes away (its engine ended, or the platform
    // stack was de-initialised): nothing the platform would have reported through it comes any more, so
    // what waits for such a report is let go. Kept for the life of the process; from any thread.
    static void OnReceiverGone(std::function<void()> handler);

    // A 4-character short UUID expanded onto the Bluetooth base UUID; anything else unchanged.
    static std::string FullUUID(std::string_view uuid);

    // Destroys the "BluetoothLEReceiver" object, if there is one.
    void DestroyReceiver();

    virtual void Log(const std::string& message) = 0;
    virtual BluetoothDeviceScript* Initialize(bool asCentral, bool asPeripheral, Action action,
                                              ErrorAction errorAction) = 0;
    virtual void DeInitialize(Action action) = 0;
    virtual void BluetoothEnable(bool enable) = 0;
    virtual void BluetoothScanMode(ScanMode scanMode) = 0;
    virtual void BluetoothConnectionPriority(ConnectionPriority connectionPriority) = 0;
    virtual void PauseMessages(bool isPaused) = 0;
    virtual void RequestMtu(const std::string& name, int mtu, MtuAction action) = 0;
    virtual void ScanForPeripheralsWithServices(std::span<const std::string> serviceUUIDs,
                                                AddressNameAction action,
                                                AdvertisingAction actionAdvertisingInfo, bool rssiOnly,
                                                bool clearPeripheralList, int recordType) = 0;
    virtual void RetrieveListOfPeripheralsWithServices(std::span<const std::string> serviceUUIDs,
                                                       AddressNameAction action) = 0;
    virtual void StopScan() = 0;
    virtual void DisconnectAll() = 0;
    virtual void ConnectToPeripheral(const std::string& name, AddressAction connectAction,
                                     ServiceAction serviceAction, CharacteristicAction characteristicAction,
                                     AddressAction disconnectAction) = 0;
    virtual void DisconnectPeripheral(const std::string& name, AddressAction action) = 0;
    virtual void ReadCharacteristic(const std::string& name, const std::string& service,
                                    const std::string& characteristic, ValueAction action) = 0;
    virtual void WriteCharacteristic(const std::string& name, const std::string& service,
                                     const std::string& characteristic, Bytes data, int length,
                                     bool withResponse, AddressAction action) = 0;
    virtual void SubscribeCharacteristic(const std::string& name, const std::string& service,
                                         const std::string& characteristic,
                                         NotificationAction notificationAction, ValueAction action) = 0;
    virtual void SubscribeCharacteristicWithDeviceAddress(const std::string& name, const std::string& service,
                                                          const std::string& characteristic,
                                                          AddressNotificationAction notificationAction,
                                                          AddressValueAction action) = 0;
    virtual void UnSubscribeCharacteristic(const std::string& name, const std::string& service,
                                           const std::string& characteristic, NotificationAction action) = 0;

protected:
    Gatt() = default;

    // The service filter as the platforms take it: each UUID followed by "|", the last one dropped.
    static std::string JoinServiceUuids(std::span<const std::string> serviceUUIDs);
    // The characteristic key under which the receiver finds a value reported in full lower-case form.
    static std::string CharacteristicKey(std::string_view characteristic);

    // The callbacks every backend stores in the receiver the same way, under the receiver lock.
    static void StoreConnectActions(AddressAction connectAction, ServiceAction serviceAction,
                                    CharacteristicAction characteristicAction,
                                    AddressAction disconnectAction);
    static void StoreRetrieveAction(AddressNameAction action);
    // The MTU's answer, returned for a backend that answers it itself.
    static SharedCallback<std::string_view, int> StoreMtuAction(MtuAction action);
    // The answers to a requested disconnection and to a write.
    static void StoreDisconnectAction(AddressAction action);
    static void StoreWriteAction(AddressAction action);
    // A read's answer under the given characteristic key.
    static void StoreReadAction(const std::string& name, const std::string& key, ValueAction action);
    // A subscription reported without the device's address, under the given characteristic key.
    static void StoreSubscription(const std::string& name, const std::string& key,
                                  NotificationAction notificationAction, ValueAction action);
    // A new scan's callbacks; the devices found by the last one are forgotten.
    static void StoreScanActions(AddressNameAction action, AdvertisingAction actionAdvertisingInfo);
    // Stores the de-initialised callback; the receiver's object name, when there is a receiver.
    static std::optional<std::string> StoreDeinitializedAction(Action action);
    // Answers "DeInitialized" where no platform stack does. Sent through the engine, so that the
    // receiver's destruction waits for the end of the message.
    static void AnswerDeInitialized(const std::optional<std::string>& receiverName);
    // A subscription reported with the device's address, under the given characteristic key.
    static void StoreAddressSubscription(const std::string& name, const std::string& key,
                                         AddressNotificationAction notificationAction,
                                         AddressValueAction action);
    // An unsubscription, whose answer comes without the device's address.
    static void StoreUnsubscription(const std::string& name, const std::string& key,
                                    NotificationAction action);

private:
    friend class BluetoothDeviceScript;
    // Called by a receiver that goes away, so that nobody stores into it afterwards.
    static void ForgetReceiver(const BluetoothDeviceScript& receiver);
};

#include "sdk/client/transport/BluetoothDeviceScript.h"

template <class Store>
bool Gatt::WithReceiver(Store&& store) {
    std::lock_guard lock(ReceiverMutex());
    BluetoothDeviceScript* receiver = bluetoothDeviceScript();
    if (!receiver) return false;
    store(*receiver);
    return true;
}
