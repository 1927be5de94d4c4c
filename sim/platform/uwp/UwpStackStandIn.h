/*
 * Joins two interfaces in one object: the engine sees a UwpBluetooth, the radio sees a
 * RadioCentral. The owner has to set it as the radio's central and register it with the platform.
 * Reports reach a receiver only after SetEvents, and those that arrive without one are dropped.
 */
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/uwp/UwpBluetooth.h"
#include "sim/radio/Radio.h"
#include "sim/radio/RadioCentral.h"

namespace Kavu::Sim {

// The UWP platform's BLE stack on the virtual radio: requests drive the radio, and what the radio reports
// goes to the registered events on the clock's worker thread. Thread-safe.
class UwpStackStandIn : public UwpBluetooth, public RadioCentral {
public:
    explicit UwpStackStandIn(std::shared_ptr<Radio> radio) : _radio(std::move(radio)) {}

    // The value last passed to SetConnectionPriority, or 0 before the first call.
    int ConnectionPriority() const;

    void SetEvents(std::weak_ptr<UwpBluetoothEvents> events) override;
    void StartWatcher(const std::vector<std::string>& serviceUuids) override;
    void StopWatcher() override;
    void SetConnectionPriority(int priority) override;
    void Connect(const std::string& address) override;
    void Disconnect(const std::string& address) override;
    void RequestMaxPduSize(const std::string& address) override;
    void SetNotifications(const std::string& address, const std::string& service,
                          const std::string& characteristic, bool enable) override;
    void Write(const std::string& address, const std::string& service, const std::string& characteristic,
               std::vector<std::uint8_t> value, bool withResponse) override;

    void OnAdvertisement(const AdvertisementReport& report) override;
    void OnConnected(const std::string& address) override;
    void OnDisconnected(const std::string& address, DisconnectReason reason) override;
    void OnServicesDiscovered(const std::string& address, const std::vector<GattService>& services) override;
    void OnMtuChanged(const std::string& address, int mtu) override;
    void OnNotificationStateChanged(const std::string& address, const std::string& characteristic,
                                    bool enabled) override;
    void OnValue(const std::string& address, const std::string& characteristic,
                 const std::vector<std::uint8_t>& value) override;
    void OnWriteDone(const std::string& address, const std::string& characteristic) override;

private:
    std::shared_ptr<UwpBluetoothEvents> Events() const;

    // Never reassigned after construction, so it is used without taking the mutex.
    const std::shared_ptr<Radio> _radio;
    // Guards the two members below; mutable because the const getters lock it too.
    mutable std::mutex _mutex;
    // Weak, so that the stack does not keep its receiver alive; a receiver that is destroyed
    // simply stops getting reports.
    std::weak_ptr<UwpBluetoothEvents> _events;
    int _connectionPriority = 0;
};

}  // namespace Kavu::Sim
