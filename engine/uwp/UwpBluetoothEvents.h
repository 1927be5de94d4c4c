/*
 * Declares the callbacks that carry BLE results to the app. The requests of UwpBluetooth return
 * nothing, so their outcome arrives here, with the device's address to tell several devices apart.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the UWP platform's BLE stack reports to the app that drives it, on the platform's worker threads.
// UUIDs in full lower-case form.
class UwpBluetoothEvents {
public:
    struct GattService {
        std::string uuid;
        std::vector<std::string> characteristics;
    };

    virtual ~UwpBluetoothEvents() = default;

    // The strings and bytes come by reference, so a receiver that passes them on to another thread
    // must copy them first.
    virtual void OnAdvertisementReceived(const std::string& address, const std::string& localName, int rssi,
                                         const std::vector<std::uint8_t>& data) = 0;
    virtual void OnConnectionStatusChanged(const std::string& address, bool connected) = 0;
    virtual void OnGattServicesFound(const std::string& address,
                                     const std::vector<GattService>& services) = 0;
    virtual void OnMaxPduSizeChanged(const std::string& address, int maxPduSize) = 0;
    // Names no service, unlike the request, so a receiver can match only by address and
    // characteristic.
    virtual void OnNotificationsChanged(const std::string& address, const std::string& characteristic,
                                        bool enabled) = 0;
    virtual void OnValueChanged(const std::string& address, const std::string& characteristic,
                                const std::vector<std::uint8_t>& value) = 0;
    virtual void OnWriteCompleted(const std::string& address, const std::string& characteristic) = 0;
};
