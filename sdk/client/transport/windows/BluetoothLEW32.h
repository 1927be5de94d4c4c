#pragma once

#include <atomic>
#include <deque>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "sdk/client/transport/Callback.h"
#include "sdk/client/transport/windows/BleApi.h"

class BluetoothDeviceScript;

// The Windows desktop driver: polls the native library once per frame and turns what it reports into the
// receiver's text messages, queued in its MessagesToProcess. Connections are asked for here and made by
// the polling routine, one at a time, by an asynchronous connect routine whose waits give the frame
// back; the services and characteristics it finds are delivered together at its end.
//
// Called on the main thread and on timer threads (a scan or connection time-out): the connection queue,
// the subscriptions and the scan's services are under a lock of their own, the scan flag is atomic. The
// routines run on the main thread. Locks are taken in one order only: the receiver lock, the message
// queue's lock, the discovery messages' lock.
class BluetoothLEW32 {
public:
    static BluetoothLEW32& Instance();

    BluetoothLEW32(const BluetoothLEW32&) = delete;
    BluetoothLEW32& operator=(const BluetoothLEW32&) = delete;

    // Takes effect once: registers the library's log, queues "Initialized" and starts polling on the
    // receiver, for as long as the receiver lives. The two flags are not used.
    void Initialize(BluetoothDeviceScript* receiver, bool asCentral, bool asPeripheral);
    void ScanForPeripherals();
    void ScanForPeripherals(std::span<const std::string> serviceUuids);
    void ScanForPeripheralsWithServices(std::span<const std::string> serviceUuids, bool rssiOnly,
                                        bool clearPeripheralList, int recordType);
    void StopScan();
    void HardResetScanning();
    // Queues the address; the polling routine connects it later.
    void ConnectToPeripheral(const std::string& id, int tries = 1);
    void DisconnectPeripheral(const std::string& id);
    void SubscribeCharacteristicWithDeviceAddress(const std::string& id, const std::string& serviceUuid,
                                                  const std::string& characteristicUuid);
    void UnSubscribeCharacteristic(const std::string& id, const std::string& serviceUuid,
                                   const std::string& characteristicUuid);
    void WriteCharacteristic(const std::string& id, const std::string& serviceUuid,
                             const std::string& characteristicUuid, Bytes data, int length,
                             bool withResponse);
    void Deinitialize();

private:
    BluetoothLEW32();

    static void LibLog(const char16_t* text);
    // The receiver went, and with it its routines: what was queued, subscribed or found is let go.
    void ForgetReceiver();

    Coroutine PollDevice();
    Coroutine _ConnectToPeripheral(int tries);
    Coroutine _Connect(std::string id, std::vector<std::string>& knownServices,
                       std::vector<std::string>& knownCharacs);
    // Delivers the queued messages to the receiver, in queue order, once per frame.
    Coroutine DeliverMessages(BluetoothDeviceScript& receiver);
    void SendMessages();
    void StartConnecting();

    // Appends to the receiver's MessagesToProcess under its lock, while that receiver lives.
    void Queue(std::string message);
    void QueueDiscovery(std::string message);
    bool Waiting();
    bool ConnectCancelled();
    void ForgetSubscriptions(const std::string& id);

    BleApi _api;
    // Where messages go; set on the main thread, read by timer threads' reports too.
    std::atomic<BluetoothDeviceScript*> _bluetoothDeviceScript{nullptr};
    // Main thread: Initialize and the routines.
    // The receiver the routines run on; empty once it is destroyed.
    Ref<BluetoothDeviceScript> _polled;
    bool initialized = false;
    bool _connecting = false;
    std::string lastError;

    std::atomic<bool> ScanEnabled{false};
    std::mutex _stateMutex;
    std::vector<std::string> _advertisedServices;
    struct Subscribed {
        std::string id;
        std::string service;
        std::string characteristic;
        bool operator==(const Subscribed&) const = default;
    };
    std::vector<Subscribed> SubscribedUUIDs;
    std::deque<std::string> ToConnect;
    // The address the connect routine is connecting, and whether it was disconnected meanwhile.
    std::string _connectingId;
    bool _connectingCancelled = false;

    std::mutex _discoveryMutex;
    std::deque<std::string> DiscoveryMessages;
};
