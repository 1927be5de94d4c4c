#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "sim/radio/DisconnectReason.h"
#include "sim/radio/LinkState.h"
#include "sim/radio/Peripheral.h"
#include "sim/radio/PeripheralLink.h"
#include "sim/radio/RadioCentral.h"
#include "sim/radio/RadioLatency.h"
#include "sim/radio/TimerGroup.h"

namespace Kavu::Sim {

// The virtual radio between one central and any number of peripherals. Every step takes its latency on
// the clock and is reported from the clock's worker thread; under a virtual clock a session runs fast and
// the same every time. Operations return false where the platform call itself would fail at once.
// Thread-safe: the central calls from the main thread and timer threads, peripherals from their timers.
class Radio : public std::enable_shared_from_this<Radio> {
    struct Passkey {};

public:
    // The smallest ATT MTU, that of every new link.
    static constexpr int kDefaultMtu = 23;
    static constexpr int kLargestMtu = 517;

    static std::shared_ptr<Radio> Create(Clock& clock, RadioLatency latency = {});
    Radio(Passkey, Clock& clock, RadioLatency latency);
    ~Radio();
    Radio(const Radio&) = delete;
    Radio& operator=(const Radio&) = delete;

    Clock& GetClock() const { return _timers.GetClock(); }
    const RadioLatency& Latency() const { return _latency; }

    // Switches a device on; throws std::invalid_argument while another device is on at that address.
    void Add(std::shared_ptr<Peripheral> device);
    // Switches a device off (or takes it out of range): a live link is lost.
    void Remove(const std::string& address);
    std::vector<std::shared_ptr<Peripheral>> Devices() const;
    void SetCentral(std::weak_ptr<RadioCentral> central);

    // Scanning reports every advertising device that advertises one of the services (all of them when
    // the filter is empty), the louder ones first in each advertising interval; a new scan replaces the
    // running one.
    void StartScan(std::vector<std::string> serviceFilter);
    void StopScan();
    bool IsScanning() const;

    bool Connect(const std::string& address);
    bool Disconnect(const std::string& address);
    void DisconnectAll();
    bool DiscoverServices(const std::string& address);
    bool RequestMtu(const std::string& address, int mtu);
    bool SetNotifications(const std::string& address, const std::string& service,
                          const std::string& characteristic, bool enable);
    // The value is cut to the link's MTU less the 3 bytes of the ATT header, as the stack does.
    bool Write(const std::string& address, const std::string& service, const std::string& characteristic,
               std::vector<std::uint8_t> value, bool withResponse);
    bool Read(const std::string& address, const std::string& service, const std::string& characteristic);

    LinkState StateOf(const std::string& address) const;
    int MtuOf(const std::string& address) const;
    // Devices with a link up, in the order they were added.
    std::vector<std::shared_ptr<Peripheral>> ConnectedDevices() const;

private:
    friend class PeripheralLink;

    struct Entry {
        std::string address;
        // Null for an address that was never switched on.
        std::shared_ptr<Peripheral> device;
        bool present = false;
        LinkState state = LinkState::Idle;
        // Changes whenever a link begins or ends, so that steps of an old link find nothing.
        std::uint64_t link = 0;
        int mtu = kDefaultMtu;
        std::set<std::string> notifying;
        // The connection give-up or supervision timer.
        std::optional<TimerGroup::Key> timer;
    };

    // What a GATT operation on an address comes to.
    struct Target {
        bool accepted = false;
        // False while the link is silently lost: the call succeeds and nothing ever answers.
        bool answered = false;
        std::uint64_t link = 0;
        std::shared_ptr<Peripheral> device;
    };

    Entry* Find(const std::string& address);
    const Entry* Find(const std::string& address) const;
    Entry& FindOrAdd(const std::string& address);
    Target TargetOf(const std::string& address);
    // The live entry for a step of link, or null when that link has ended meanwhile.
    Entry* Live(const std::string& address, std::uint64_t link, LinkState state);
    std::shared_ptr<RadioCentral> Central() const;
    PeripheralLink LinkTo(const std::string& address, std::uint64_t link);
    void ScanTick(std::uint64_t scan);
    void FinishConnect(const std::string& address, std::uint64_t link);
    void GiveUpConnect(const std::string& address, std::uint64_t link);
    void EndLink(const std::string& address, std::uint64_t link, DisconnectReason reason);
    // Cancels the entry's timer; under the lock.
    void StopTimer(Entry& entry);

    // Called through PeripheralLink.
    bool NotifyFrom(const PeripheralLink& link, const std::string& characteristic,
                    std::span<const std::uint8_t> value);
    void DisconnectFrom(const PeripheralLink& link);
    void LoseFrom(const PeripheralLink& link);
    // Under the lock: the link goes silent and the supervision time-out starts.
    void Lose(Entry& entry);

    const RadioLatency _latency;
    mutable std::mutex _mutex;
    std::deque<Entry> _entries;
    std::weak_ptr<RadioCentral> _central;
    std::vector<std::string> _scanFilter;
    bool _scanning = false;
    std::uint64_t _scan = 0;
    std::uint64_t _lastLink = 0;
    // Last member: destroyed first, so no step runs on a half-destroyed radio.
    TimerGroup _timers;
};

}  // namespace Kavu::Sim
