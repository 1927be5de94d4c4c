#pragma once

#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/android/JavaObject.h"
#include "sdk/client/transport/Gatt.h"

namespace Kavu {
class KavuLogger;
}

// The headset's backend. It does no Bluetooth work itself: every operation stores the caller's callbacks
// in the receiver and calls one method of the Android BLE plugin through the Java bridge; the plugin
// answers with text messages sent to "BluetoothLEReceiver". Inside the editor most operations return at
// once. GattImpl constructs it for RuntimePlatform::Android.
class AndroidGatt : public Gatt {
public:
    // The plugin's fully qualified Java class, whose static getInstance() returns the singleton. A plugin
    // stand-in registers itself on the Java bridge under this name. Defined in AndroidGatt.cpp: naming it
    // links this backend, and with it its registration with GattImpl, into the program.
    static const std::string_view kPluginClassName;
    static constexpr std::string_view kLocationPermission = "android.permission.ACCESS_FINE_LOCATION";

    AndroidGatt();

    // The plugin singleton; null until an Initialize found it, then kept while the receiver lives: the
    // plugin belongs to the engine that runs it, and the next Initialize finds it again.
    static std::shared_ptr<JavaObject> Android();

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

    // Finds the plugin singleton unless it is known already, and routes the SDK's log lines to it.
    static void ObtainPlugin();
    // Lets the plugin go, with the log output that reaches it.
    static void ReleasePlugin();
    // Calls a void method of the plugin; skipped while there is no plugin.
    static void CallPlugin(std::string_view method, std::initializer_list<JavaValue> arguments);

    // Read from timer threads as well as the main thread.
    static std::mutex _androidMutex;
    static std::shared_ptr<JavaObject> _android;
};
