#pragma once

#include <string>

#include "sdk/client/transport/Gatt.h"

namespace Kavu {
class KavuLogger;
}

// The backend of a UWP build: stores the caller's callbacks in the receiver and hands the request to the
// driver BluetoothLEUWP. Inside the Windows editor, stopping a scan and connecting go to the Windows
// desktop driver instead. Subscriptions store their callbacks as on the other backends, keyed by the full
// lower-case UUID the platform reports, so that notifications reach the connection.
class UwpGatt : public Gatt {
public:
    UwpGatt() = default;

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
    static bool InWindowsEditor();
};
