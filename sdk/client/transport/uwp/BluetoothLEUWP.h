#pragma once

#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "engine/uwp/UwpBluetooth.h"
#include "sdk/client/transport/Gatt.h"

class BluetoothDeviceScript;

// The UWP backend's driver: each operation starts the matching request on the UWP platform's BLE stack,
// and every result the stack reports is turned into one text message for the receiver handed over in
// Initialize, delivered on the main thread. Thread-safe; created on first use from any thread.
class BluetoothLEUWP : public UwpBluetoothEvents {
    struct Passkey {};

public:
    static BluetoothLEUWP& Instance();
    explicit BluetoothLEUWP(Passkey) {}

    void Log(const std::string& message);
    // Main thread. Answers "Initialized" once the platform's stack is found, "Error" when there is none.
    void Initialize(BluetoothDeviceScript* bluetoothDeviceScript, bool asCentral, bool asPeripheral);
    // Stops the stack's work and answers "DeInitialized".
    void DeInitialize();
    void ConnectionPriority(Gatt::ConnectionPriority connectionPriority);
    void ScanForPeripheralsWithServices(std::span<const std::string> serviceUUIDs, bool rssiOnly,
                                        bool clearPeripheralList, int recordType);
    void StopScan();
    void ConnectToPeripheral(const std::string& id);
    void DisconnectPeripheral(const std::string& id);
    // The platform negotiates the largest MTU it can; the result is reported.
    void RequestMTU(const std::string& id);
    void SubscribeCharacteristicWithDeviceAddress(const std::string& id, const std::string& serviceUuid,
                                                  const std::string& characteristicUuid);
    void UnSubscribeCharacteristic(const std::string& id, const std::string& serviceUuid,
                                   const std::string& characteristicUuid);
    void WriteCharacteristic(const std::string& id, const std::string& serviceUuid,
                             const std::string& characteristicUuid, Bytes data, int length,
                             bool withResponse);

    void OnAdvertisementReceived(const std::string& address, const std::string& localName, int rssi,
                                 const std::vector<std::uint8_t>& data) override;
    void OnConnectionStatusChanged(const std::string& address, bool connected) override;
    void OnGattServicesFound(const std::string& address, const std::vector<GattService>& services) override;
    void OnMaxPduSizeChanged(const std::string& address, int maxPduSize) override;
    void OnNotificationsChanged(const std::string& address, const std::string& characteristic,
                                bool enabled) override;
    void OnValueChanged(const std::string& address, const std::string& characteristic,
                        const std::vector<std::uint8_t>& value) override;
    void OnWriteCompleted(const std::string& address, const std::string& characteristic) override;

private:
    // The receiver went: the stack it was initialised on is let go, and nothing is reported until the
    // next Initialize.
    void ForgetReceiver();
    // The platform's stack, or null when there is none (every request then does nothing).
    std::shared_ptr<UwpBluetooth> Stack() const;
    // To the receiver's OnBluetoothMessage, delivered on the main thread at the start of the next frame.
    void Report(std::string message) const;

    mutable std::mutex _mutex;
    std::weak_ptr<BluetoothLEUWP> _self;
    // The object of the receiver handed over in Initialize; empty before.
    std::string _bluetoothDeviceScript;
    std::shared_ptr<UwpBluetooth> _stack;
    bool _rssiOnly = false;
};
