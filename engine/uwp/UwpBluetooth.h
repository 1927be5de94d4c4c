#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/uwp/UwpBluetoothEvents.h"

// The UWP platform's BLE stack as a UWP build reaches it: every request starts at once and its result
// comes later through the events. On these machines a stand-in registers itself; on a device the
// platform's own API takes its place without touching the callers. Thread-safe.
class UwpBluetooth {
public:
    virtual ~UwpBluetooth() = default;

    // The stack registered now, or null.
    static std::shared_ptr<UwpBluetooth> Current();
    static void Register(std::shared_ptr<UwpBluetooth> stack);
    static void Unregister(const UwpBluetooth& stack);

    // Where results go; held weakly, so that an app that went hears nothing.
    virtual void SetEvents(std::weak_ptr<UwpBluetoothEvents> events) = 0;
    // The advertisement watcher; an empty filter watches every device.
    virtual void StartWatcher(const std::vector<std::string>& serviceUuids) = 0;
    virtual void StopWatcher() = 0;
    virtual void SetConnectionPriority(int priority) = 0;
    // Opens the device and reads its GATT services.
    virtual void Connect(const std::string& address) = 0;
    virtual void Disconnect(const std::string& address) = 0;
    // The session negotiates the largest PDU it can; the result is reported.
    virtual void RequestMaxPduSize(const std::string& address) = 0;
    virtual void SetNotifications(const std::string& address, const std::string& service,
                                  const std::string& characteristic, bool enable) = 0;
    virtual void Write(const std::string& address, const std::string& service,
                       const std::string& characteristic, std::vector<std::uint8_t> value,
                       bool withResponse) = 0;
};
