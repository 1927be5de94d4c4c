#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "sdk/client/transport/Gatt.h"

namespace Kavu {
class KavuLogger;
}

class BluezCentral;

// The Linux backend (editor and player): stores the caller's callbacks in the receiver and asks BlueZ
// over D-Bus (BluezCentral), whose answers reach the receiver as its messages on the main thread. The bus
// is opened by Initialize and closed with the receiver.
class LinuxGatt : public Gatt {
public:
    // busAddress: a D-Bus address; empty for the system bus.
    explicit LinuxGatt(std::string busAddress = {});

    // Returns once the messages BlueZ sent so far have been posted to the engine (see
    // BluezCentral::Synchronize); at once without a bus.
    void Synchronize();

    void Log(const std::string& message) override;
    BluetoothDeviceScript* Initialize(bool asCentral, bool asPeripheral, Action action,
                                      ErrorAction errorAction) override;
    void DeInitialize(Action action) override;
    void BluetoothEnable(bool enable) override;
    void BluetoothScanMode(ScanMode scanMode) override;
    void BluetoothConnectionPriority(ConnectionPriority connectionPriority) override;
    void PauseMessages(bool isPaused) override;
    void RequestMtu(const std::string& name, int mtu, MtuAction action) override;
    void ScanForPeripheralsWithServices(std::span<const std::string> serviceUUIDs, AddressNameAction action,
                                        AdvertisingAction actionAdvertisingInfo, bool rssiOnly,
                                        bool clearPeripheralList, int recordType) override;
    void RetrieveListOfPeripheralsWithServices(std::span<const std::string> serviceUUIDs,
                                               AddressNameAction action) override;
    void StopScan() override;
    void DisconnectAll() override;
    void ConnectToPeripheral(const std::string& name, AddressAction connectAction,
                             ServiceAction serviceAction, CharacteristicAction characteristicAction,
                             AddressAction disconnectAction) override;
    void DisconnectPeripheral(const std::string& name, AddressAction action) override;
    void ReadCharacteristic(const std::string& name, const std::string& service,
                            const std::string& characteristic, ValueAction action) override;
    void WriteCharacteristic(const std::string& name, const std::string& service,
                             const std::string& characteristic, Bytes data, int length, bool withResponse,
                             AddressAction action) override;
    void SubscribeCharacteristic(const std::string& name, const std::string& service,
                                 const std::string& characteristic, NotificationAction notificationAction,
                                 ValueAction action) override;
    void SubscribeCharacteristicWithDeviceAddress(const std::string& name, const std::string& service,
                                                  const std::string& characteristic,
                                                  AddressNotificationAction notificationAction,
                                                  AddressValueAction action) override;
    void UnSubscribeCharacteristic(const std::string& name, const std::string& service,
                                   const std::string& characteristic, NotificationAction action) override;

private:
    static Kavu::KavuLogger& Logger();
    // The central of the live receiver, or null before Initialize and after the receiver went.
    std::shared_ptr<BluezCentral> Central();
    // A central on the bus that answers the receiver of that name; null after an "Error" when there is no
    // such bus.
    std::shared_ptr<BluezCentral> Open(const std::string& receiverName) const;

    const std::string _busAddress;
    std::mutex _mutex;
    std::weak_ptr<BluezCentral> _central;  // under _mutex; the receiver's LinuxBusSession owns it
};
