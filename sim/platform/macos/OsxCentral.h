#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "sim/platform/MessagingCentral.h"
#include "sim/platform/macos/library/OsxStack.h"
#include "sim/radio/TimerGroup.h"

namespace Kavu::Sim {

// The simulated Mac's BLE stack behind the macOS library stand-in: each request drives the radio, and
// every answer is handed to the registered callback as one text message on the engine's main thread
// (through the main queue). Requests before Initialize do nothing. Thread-safe.
class OsxCentral : public Osx::OsxStack,
                   public MessagingCentral,
                   public std::enable_shared_from_this<OsxCentral> {
    struct Passkey {};

public:
    static std::shared_ptr<OsxCentral> Create(std::shared_ptr<Radio> radio);
    OsxCentral(Passkey, std::shared_ptr<Radio> radio);

    void ConnectSendMessageCallback(SendMessageCallback callback) override;
    // Starts the stack: "Initialized" follows. Main thread, as it creates the main queue's object.
    void Initialize(bool asCentral, bool asPeripheral) override;
    void DeInitialize() override;
    void PauseMessages(bool isPaused) override;
    // Without duplicates each device is reported once per scan; clearPeripheralList forgets the devices
    // reported before.
    void ScanForPeripheralsWithServices(const std::optional<std::string>& serviceUUIDs, bool allowDuplicates,
                                        bool rssiOnly, bool clearPeripheralList) override;
    void RetrieveListOfPeripheralsWithServices(const std::string& serviceUUIDs) override;
    void StopScan() override;
    void ConnectToPeripheral(const std::string& name) override;
    void DisconnectAll() override;
    void RequestMtu(const std::string& name, int mtu) override;
    void DisconnectPeripheral(const std::string& name) override;
    void ReadCharacteristic(const std::string& name, const std::string& service,
                            const std::string& characteristic) override;
    void WriteCharacteristic(const std::string& name, const std::string& service,
                             const std::string& characteristic, std::vector<std::uint8_t> data,
                             bool withResponse) override;
    void SubscribeCharacteristic(const std::string& name, const std::string& service,
                                 const std::string& characteristic) override;
    void UnSubscribeCharacteristic(const std::string& name, const std::string& service,
                                   const std::string& characteristic) override;

    // Main thread: one answer through the callback, addressed to the receiver.
    void Deliver(std::string_view message) const;

    void OnAdvertisement(const AdvertisementReport& report) override;
    // As a Mac does, every new link exchanges its MTU at once, before anything is discovered or
    // notified, and without telling the application.
    void OnConnected(const std::string& address) override;
    void OnMtuChanged(const std::string& address, int mtu) override;
    void OnDisconnected(const std::string& address, DisconnectReason reason) override;

    // The ATT MTU a Mac asks of every new link.
    static constexpr int kLinkMtu = 185;

private:
    bool Ready() const override;
    // Dropped while not initialised.
    void Answer(std::string message) override;
    // To the main queue, or held back while paused.
    void Post(std::string message);

    mutable std::mutex _mutex;
    SendMessageCallback _callback = nullptr;
    bool _initialized = false;
    bool _paused = false;
    bool _allowDuplicates = true;
    std::set<std::string> _reported;
    // Links whose own MTU exchange has not finished.
    std::set<std::string> _exchanging;
    std::vector<std::string> _held;
    // Last member: destroyed first, so no answer runs on a half-destroyed central.
    TimerGroup _timers;
};

}  // namespace Kavu::Sim
