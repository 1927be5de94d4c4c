#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "sim/platform/windows/library/WinrtStack.h"
#include "sim/radio/Radio.h"
#include "sim/radio/RadioCentral.h"
#include "sim/radio/TimerGroup.h"

namespace Kavu::Sim {

// The Windows BLE stack as the library "BleWinrtDll" shows it, over the virtual radio. What the radio
// reports is queued and handed out by polls that never block: each device a scan hears (again only when
// its name or advertisement changes) and then FINISHED once every device in range had time to advertise;
// the services of the device last asked for, which the first ask connects to (with the largest MTU, as
// Windows negotiates it by itself); the characteristics of one of its services; and the notifications of
// subscribed characteristics; and the devices whose link was lost. UUIDs go out as lower-case GUID text in
// braces. The last failure is the error text, "Ok" before any. Thread-safe.
class WindowsBleStack : public Winrt::WinrtStack,
                        public RadioCentral,
                        public std::enable_shared_from_this<WindowsBleStack> {
    struct Passkey {};

public:
    // A device that does not answer a service scan's connection by then is given up, as Windows reports
    // such a device unreachable.
    static constexpr std::chrono::microseconds kUnreachableAfter = std::chrono::seconds{10};

    static std::shared_ptr<WindowsBleStack> Create(std::shared_ptr<Radio> radio);
    WindowsBleStack(Passkey, std::shared_ptr<Radio> radio);
    ~WindowsBleStack() override;

    void StartDeviceScan(const char* const* serviceUuids, std::int32_t count) override;
    Winrt::ScanStatus PollDevice(Winrt::DeviceUpdate& device) override;
    void StopDeviceScan() override;
    void ScanServices(const char16_t* deviceId) override;
    Winrt::ScanStatus PollService(Winrt::Service& service) override;
    void ScanCharacteristics(const char16_t* deviceId, const char16_t* serviceId) override;
    Winrt::ScanStatus PollCharacteristic(Winrt::Characteristic& characteristic) override;
    bool SubscribeCharacteristic(const char16_t* deviceId, const char16_t* serviceId,
                                 const char16_t* characteristicId) override;
    bool PollData(Winrt::BLEData& data) override;
    bool SendData(const Winrt::BLEData& data) override;
    void Quit() override;
    void GetError(Winrt::ErrorMessage& error) override;
    void Disconnect(const char16_t* deviceId) override;
    void RegisterLogCallback(Winrt::LogCallback callback) override;
    bool PollDisconnected(Winrt::DeviceUpdate& device) override;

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
    struct Notification {
        std::string address;
        std::string service;
        std::string characteristic;
        std::vector<std::uint8_t> value;
    };

    // Under the lock: queues the services of the device asked for, once its table is known.
    void QueueServicesLocked();
    void Log(const std::string& text);
    void Fail(const std::string& text);

    const std::shared_ptr<Radio> _radio;
    mutable std::mutex _mutex;
    Winrt::LogCallback _log = nullptr;
    std::string _error = "Ok";

    bool _scanning = false;
    std::uint64_t _scan = 0;
    bool _enumerated = false;
    bool _finishReported = false;
    std::deque<Winrt::DeviceUpdate> _devices;
    std::set<std::string> _heard;

    std::string _servicesOf;
    bool _servicesDone = true;
    std::uint64_t _serviceScan = 0;
    std::deque<std::string> _services;
    std::deque<std::string> _characteristics;

    std::set<std::string> _connected;
    std::map<std::string, std::vector<GattService>> _tables;
    std::set<std::pair<std::string, std::string>> _subscribed;
    std::deque<Notification> _notifications;
    std::deque<std::string> _lost;
    // Last member: destroyed first, so no timer runs on a half-destroyed stack.
    TimerGroup _timers;
};

}  // namespace Kavu::Sim
