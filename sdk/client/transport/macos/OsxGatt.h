#pragma once

#include <string>

#include "sdk/client/transport/Gatt.h"

namespace Kavu {
class KavuLogger;
}

// The macOS backend: stores the caller's callbacks in the receiver and calls the native library
// "BluetoothLEOSX", which answers through the message callback registered at Initialize. Inside the
// Windows editor, connecting, disconnecting and writing go to the Windows desktop driver instead.
class OsxGatt : public Gatt {
public:
    // The largest MTU passed on to the library.
    static constexpr int kMaxMtu = 184;

    OsxGatt() = default;

    // The message callback the library calls on the main thread: delivers commandData to the method
    // commandName of the scene object objectName by send-message-by-name; dropped when there is none.
    static void SendMessageCallback(const char* objectName, const char* commandName, const char* commandData);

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
    // Where connecting, disconnecting and writing go on the platform the engine reports.
    enum class Route { Library, WindowsDriver, None };

    static Kavu::KavuLogger& Logger();
    static Route LinkRoute();
    // The joined service UUIDs, or nothing (passed as null) for none.
    static std::optional<std::string> ServiceFilter(std::span<const std::string> serviceUUIDs);
};
