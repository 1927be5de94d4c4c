/*
 * Simulates the air between one central and its peripherals as a table with one entry per address,
 * each entry a small state machine. A request checks and changes its entry under the mutex and
 * puts the outcome on a timer. When that timer fires, the step looks the entry up again by
 * address, link number and state, and ends quietly if the link has moved on meanwhile. The On...
 * callbacks to both sides are made with the mutex released, because it is not recursive and a
 * callback may call straight back into the radio.
 */
#include "sim/radio/Radio.h"

#include <algorithm>
#include <stdexcept>

#include "util/Uuid.h"

namespace Kavu::Sim {

namespace {

constexpr int kAttHeader = 3;

// Keeps the leading bytes that fit one packet: at an MTU of 23 there is room for 20, so 25 bytes
// become 20 and 12 bytes stay 12. The MTU must not be below 3, or the room would wrap round to a
// huge number; links keep theirs between 23 and 517.
std::vector<std::uint8_t> FitToMtu(std::span<const std::uint8_t> value, int mtu) {
    const std::size_t room = static_cast<std::size_t>(mtu - kAttHeader);
    return {value.begin(), value.begin() + static_cast<std::ptrdiff_t>(std::min(room, value.size()))};
}

}  // namespace

// The radio has to live in a shared_ptr: LinkTo hands out weak_from_this(), which would be empty
// otherwise, and every link would be dead from the start.
std::shared_ptr<Radio> Radio::Create(Clock& clock, RadioLatency latency) {
    return std::make_shared<Radio>(Passkey{}, clock, latency);
}

Radio::Radio(Passkey, Clock& clock, RadioLatency latency) : _latency(latency), _timers(clock) {}

Radio::~Radio() = default;

// Reuses the entry an address already has, whether from an earlier device or from a Connect made
// before any device was there. The link state is left alone, so a device that returns while its
// old link is Lost does not advertise until that link has ended. The device must not be null.
void Radio::Add(std::shared_ptr<Peripheral> device) {
    std::lock_guard lock(_mutex);
    Entry& entry = FindOrAdd(device->Address());
    if (entry.present)
        throw std::invalid_argument("a device with address " + entry.address + " is on already");
    entry.device = std::move(device);
    entry.present = true;
}

// The entry stays in the table with its device, only marked absent. An attempt still connecting is
// not touched here; FinishConnect finds the device absent and lets the attempt run into the
// give-up.
void Radio::Remove(const std::string& address) {
    std::lock_guard lock(_mutex);
    Entry* entry = Find(address);
    if (!entry || !entry->present) return;
    entry->present = false;
    if (entry->state == LinkState::Connected) Lose(*entry);
}

// The order is that in which the addresses first entered the table, which may be through Connect
// before the device was added.
std::vector<std::shared_ptr<Peripheral>> Radio::Devices() const {
    std::lock_guard lock(_mutex);
    std::vector<std::shared_ptr<Peripheral>> devices;
    for (const Entry& entry : _entries)
        if (entry.present) devices.push_back(entry.device);
    return devices;
}

void Radio::SetCentral(std::weak_ptr<RadioCentral> central) {
    std::lock_guard lock(_mutex);
    _central = std::move(central);
}

void Radio::StartScan(std::vector<std::string> serviceFilter) {
    std::lock_guard lock(_mutex);
    for (std::string& service : serviceFilter) service = Util::Uuid::Full(service);
    _scanFilter = std::move(serviceFilter);
    _scanning = true;
    // Each scan has its own number. If scan 1 is replaced by scan 2, the tick still pending for 1
    // sees the mismatch and does not re-arm, so there is never a second chain of ticks reporting
    // everything twice.
    const std::uint64_t scan = ++_scan;
    _timers.After(_latency.firstAdvertisement, [this, scan] { ScanTick(scan); });
}

void Radio::StopScan() {
    std::lock_guard lock(_mutex);
    _scanning = false;
    ++_scan;
}

bool Radio::IsScanning() const {
    std::lock_guard lock(_mutex);
    return _scanning;
}

// Collects the reports under the lock, then sorts and delivers them without it. The sort is
// stable, so equally loud devices keep their table order: of three at -70, -50 and -70, the second
// is heard first, then the first, then the third.
void Radio::ScanTick(std::uint64_t scan) {
    std::vector<AdvertisementReport> reports;
    {
        std::lock_guard lock(_mutex);
        if (!_scanning || scan != _scan) return;
        for (const Entry& entry : _entries) {
            // A device advertises while it has no link.
            if (!entry.present || entry.state != LinkState::Idle) continue;
            // An entry is marked present only after its device is stored, so the pointer can be
            // followed here.
            const Peripheral& device = *entry.device;
            const bool wanted = _scanFilter.empty() || std::any_of(_scanFilter.begin(), _scanFilter.end(),
                                                                   [&](const std::string& service) {
                                                                       return device.Advertises(service);
                                                                   });
            if (wanted)
                reports.push_back({entry.address, device.ReportedName(), device.Profile().rssi,
                                   device.AdvertisementBytes()});
        }
        // Armed before the reports go out, so a callback that stops or restarts the scan makes
        // this next tick stale as well.
        _timers.After(_latency.advertisingInterval, [this, scan] { ScanTick(scan); });
    }
    // Of the devices advertising in one interval, the louder ones are heard first.
    std::stable_sort(
        reports.begin(), reports.end(),
        [](const AdvertisementReport& a, const AdvertisementReport& b) { return a.rssi > b.rssi; });
    // The scan is not checked again between reports: a callback that stops it still receives the
    // rest of this batch.
    if (auto central = Central())
        for (const AdvertisementReport& report : reports) central->OnAdvertisement(report);
}

// Refuses unless the entry is Idle, so also while an old link is Disconnecting or Lost. An unknown
// address gets an entry and true: the failure comes later, as OnDisconnected with ConnectFailed.
bool Radio::Connect(const std::string& address) {
    std::lock_guard lock(_mutex);
    Entry& entry = FindOrAdd(address);
    if (entry.state != LinkState::Idle) return false;
    entry.state = LinkState::Connecting;
    entry.link = ++_lastLink;
    entry.mtu = kDefaultMtu;
    entry.notifying.clear();
    const std::uint64_t link = entry.link;
    // Only the give-up timer is kept in the entry. The short connect timer cannot be cancelled,
    // but after a Disconnect it finds another link number and does nothing.
    if (entry.present && entry.device->Profile().answersConnections)
        _timers.After(_latency.connect, [this, address, link] { FinishConnect(address, link); });
    else
        entry.timer =
            _timers.After(_latency.connectGiveUp, [this, address, link] { GiveUpConnect(address, link); });
    return true;
}

void Radio::FinishConnect(const std::string& address, std::uint64_t link) {
    std::shared_ptr<Peripheral> device;
    {
        std::lock_guard lock(_mutex);
        Entry* entry = Live(address, link, LinkState::Connecting);
        if (!entry) return;
        // The connect delay is already spent, so only the remainder is waited: with the default
        // latencies 30 s less 60 ms is 29.94 s, which still ends 30 s after the request.
        if (!entry->present) {
            // Switched off while connecting: the attempt runs into the platform's give-up.
            entry->timer = _timers.After(_latency.connectGiveUp - _latency.connect,
                                         [this, address, link] { GiveUpConnect(address, link); });
            return;
        }
        entry->state = LinkState::Connected;
        // Copied under the lock, since the entry may change once it is released; the copy also
        // keeps the device alive through the callback.
        device = entry->device;
    }
    // The peripheral hears of the link before the central does, so it holds its handle by the time
    // the central can react with its first operation.
    device->OnConnected(LinkTo(address, link));
    if (auto central = Central()) central->OnConnected(address);
}

void Radio::GiveUpConnect(const std::string& address, std::uint64_t link) {
    {
        std::lock_guard lock(_mutex);
        Entry* entry = Live(address, link, LinkState::Connecting);
        if (!entry) return;
        entry->state = LinkState::Idle;
        entry->link = ++_lastLink;
        // This timer has just fired, so there is nothing to cancel, only a spent key to forget.
        entry->timer.reset();
    }
    if (auto central = Central()) central->OnDisconnected(address, DisconnectReason::ConnectFailed);
}

// Also ends an attempt still Connecting and a link that is Lost. Only for a Connected link is the
// peripheral told: in the first case it never heard of the link, in the second Lose has told it
// already.
bool Radio::Disconnect(const std::string& address) {
    std::lock_guard lock(_mutex);
    Entry* entry = Find(address);
    if (!entry || entry->state == LinkState::Idle || entry->state == LinkState::Disconnecting) return false;
    StopTimer(*entry);
    const bool wasConnected = entry->state == LinkState::Connected;
    // Taken before the entry is renumbered, so the peripheral gets the id it knows from
    // OnConnected.
    const PeripheralLink ended = LinkTo(address, entry->link);
    entry->state = LinkState::Disconnecting;
    // The new number cuts off every step in flight. If link 4 is ended as 5, a write armed under 4
    // no longer finds its entry, while the EndLink armed below under 5 does.
    entry->link = ++_lastLink;
    entry->notifying.clear();
    const std::uint64_t link = entry->link;
    std::shared_ptr<Peripheral> device = wasConnected ? entry->device : nullptr;
    _timers.After(_latency.disconnect, [this, address, link, device, ended] {
        if (device) device->OnDisconnected(ended);
        EndLink(address, link, DisconnectReason::Requested);
    });
    return true;
}

// Gathers the addresses first, because Disconnect takes the same mutex. A link that ends in
// between only makes its Disconnect return false.
void Radio::DisconnectAll() {
    std::vector<std::string> linked;
    {
        std::lock_guard lock(_mutex);
        for (const Entry& entry : _entries)
            if (entry.state != LinkState::Idle && entry.state != LinkState::Disconnecting)
                linked.push_back(entry.address);
    }
    for (const std::string& address : linked) Disconnect(address);
}

// Only the latest ending of a link counts. When the central disconnects a Lost link, the entry
// gets a new number, so the central hears Requested once and no LinkLoss after it.
void Radio::EndLink(const std::string& address, std::uint64_t link, DisconnectReason reason) {
    {
        std::lock_guard lock(_mutex);
        Entry* entry = Find(address);
        if (!entry || entry->link != link) return;
        if (entry->state != LinkState::Disconnecting && entry->state != LinkState::Lost) return;
        entry->state = LinkState::Idle;
        entry->timer.reset();
    }
    if (auto central = Central()) central->OnDisconnected(address, reason);
}

bool Radio::DiscoverServices(const std::string& address) {
    std::lock_guard lock(_mutex);
    const Target target = TargetOf(address);
    // No link gives false. A Lost link gives true without arming anything, so the caller waits for
    // an answer that does not come.
    if (!target.answered) return target.accepted;
    _timers.After(_latency.serviceDiscovery, [this, address, target] {
        {
            // This runs later on a timer, long after the outer lock is gone, so the link has to be
            // checked afresh.
            std::lock_guard inner(_mutex);
            if (!Live(address, target.link, LinkState::Connected)) return;
        }
        if (auto central = Central()) central->OnServicesDiscovered(address, target.device->GattTable());
    });
    return true;
}

bool Radio::RequestMtu(const std::string& address, int mtu) {
    std::lock_guard lock(_mutex);
    const Target target = TargetOf(address);
    if (!target.answered) return target.accepted;
    _timers.After(_latency.mtuExchange, [this, address, target, mtu] {
        int agreed;
        {
            std::lock_guard inner(_mutex);
            Entry* entry = Live(address, target.link, LinkState::Connected);
            if (!entry) return;
            // The smaller of the two wishes, kept within 23 to 517: asking for 600 from a
            // peripheral that takes 185 gives 185, and asking for 10 gives 23.
            agreed = std::clamp(std::min(mtu, target.device->Profile().maxMtu), kDefaultMtu, kLargestMtu);
            entry->mtu = agreed;
        }
        if (auto central = Central()) central->OnMtuChanged(address, agreed);
    });
    return true;
}

bool Radio::SetNotifications(const std::string& address, const std::string& service,
                             const std::string& characteristic, bool enable) {
    std::lock_guard lock(_mutex);
    const Target target = TargetOf(address);
    // Past this point the device is set, since a link only becomes Connected, and later Lost, with
    // a device present. The characteristic is checked before answered, so a wrong one fails at
    // once even on a Lost link.
    if (!target.accepted) return false;
    const std::string full = Util::Uuid::Full(characteristic);
    const GattCharacteristic* found = target.device->FindCharacteristic(Util::Uuid::Full(service), full);
    if (!found || !found->Has(GattCharacteristic::Notify | GattCharacteristic::Indicate)) return false;
    if (!target.answered) return true;
    _timers.After(_latency.subscribe, [this, address, target, full, enable] {
        {
            std::lock_guard inner(_mutex);
            Entry* entry = Live(address, target.link, LinkState::Connected);
            if (!entry) return;
            if (enable)
                entry->notifying.insert(full);
            else
                entry->notifying.erase(full);
        }
        // The subscription is recorded by now, so a peripheral that notifies from within this
        // callback is not turned away by NotifyFrom.
        target.device->OnSubscriptionChanged(LinkTo(address, target.link), full, enable);
        if (auto central = Central()) central->OnNotificationStateChanged(address, full, enable);
    });
    return true;
}

bool Radio::Write(const std::string& address, const std::string& service, const std::string& characteristic,
                  std::vector<std::uint8_t> value, bool withResponse) {
    std::lock_guard lock(_mutex);
    const Target target = TargetOf(address);
    if (!target.accepted) return false;
    const std::string full = Util::Uuid::Full(characteristic);
    const GattCharacteristic* found = target.device->FindCharacteristic(Util::Uuid::Full(service), full);
    const auto kind = withResponse ? GattCharacteristic::Write : GattCharacteristic::WriteWithoutResponse;
    if (!found || !found->Has(kind)) return false;
    if (!target.answered) return true;
    // Cut to the MTU in force at the call; an MTU agreed while the write is under way does not
    // change it. Find cannot return null here, as TargetOf found the entry under the same lock.
    auto fitted = FitToMtu(value, Find(address)->mtu);
    _timers.After(_latency.write, [this, address, target, full, fitted = std::move(fitted)] {
        {
            std::lock_guard inner(_mutex);
            if (!Live(address, target.link, LinkState::Connected)) return;
        }
        target.device->OnWrite(LinkTo(address, target.link), full, fitted);
        // Both kinds of write report completion; withResponse only decides which property the
        // characteristic must have.
        if (auto central = Central()) central->OnWriteDone(address, full);
    });
    return true;
}

bool Radio::Read(const std::string& address, const std::string& service, const std::string& characteristic) {
    std::lock_guard lock(_mutex);
    const Target target = TargetOf(address);
    if (!target.accepted) return false;
    const std::string full = Util::Uuid::Full(characteristic);
    const GattCharacteristic* found = target.device->FindCharacteristic(Util::Uuid::Full(service), full);
    if (!found || !found->Has(GattCharacteristic::Read)) return false;
    if (!target.answered) return true;
    // The value and the MTU are both taken when the timer fires, so the central gets what the
    // peripheral holds then, not at the time of the call.
    _timers.After(_latency.read, [this, address, target, full] {
        int mtu;
        {
            std::lock_guard inner(_mutex);
            Entry* entry = Live(address, target.link, LinkState::Connected);
            if (!entry) return;
            mtu = entry->mtu;
        }
        const auto value = target.device->OnRead(LinkTo(address, target.link), full);
        if (auto central = Central()) central->OnValue(address, full, FitToMtu(value, mtu));
    });
    return true;
}

LinkState Radio::StateOf(const std::string& address) const {
    std::lock_guard lock(_mutex);
    const Entry* entry = Find(address);
    return entry ? entry->state : LinkState::Idle;
}

// The MTU of an ended link is still returned until the next Connect sets it back to 23.
int Radio::MtuOf(const std::string& address) const {
    std::lock_guard lock(_mutex);
    const Entry* entry = Find(address);
    return entry ? entry->mtu : kDefaultMtu;
}

// A Lost link is not counted, although the central has not yet been told of its loss.
std::vector<std::shared_ptr<Peripheral>> Radio::ConnectedDevices() const {
    std::lock_guard lock(_mutex);
    std::vector<std::shared_ptr<Peripheral>> devices;
    for (const Entry& entry : _entries)
        if (entry.state == LinkState::Connected) devices.push_back(entry.device);
    return devices;
}

// True means sent, not received: the subscription is checked again on arrival, so a notification
// under way is dropped if the central unsubscribes or the link ends first.
bool Radio::NotifyFrom(const PeripheralLink& link, const std::string& characteristic,
                       std::span<const std::uint8_t> value) {
    std::lock_guard lock(_mutex);
    Entry* entry = Live(link.Address(), link.Id(), LinkState::Connected);
    const std::string full = Util::Uuid::Full(characteristic);
    if (!entry || !entry->notifying.contains(full)) return false;
    _timers.After(_latency.notification, [this, link, full, fitted = FitToMtu(value, entry->mtu)] {
        {
            std::lock_guard inner(_mutex);
            Entry* live = Live(link.Address(), link.Id(), LinkState::Connected);
            if (!live || !live->notifying.contains(full)) return;
        }
        if (auto central = Central()) central->OnValue(link.Address(), full, fitted);
    });
    return true;
}

void Radio::DisconnectFrom(const PeripheralLink& link) {
    std::lock_guard lock(_mutex);
    Entry* entry = Live(link.Address(), link.Id(), LinkState::Connected);
    if (!entry) return;
    entry->state = LinkState::Disconnecting;
    entry->link = ++_lastLink;
    entry->notifying.clear();
    const std::string address = entry->address;
    const std::uint64_t ending = entry->link;
    // Put on a timer with no delay instead of called directly, because the mutex is held here and
    // the peripheral may be in the middle of its own call. The link passed on still carries the
    // old id.
    _timers.After({}, [device = entry->device, link] { device->OnDisconnected(link); });
    _timers.After(_latency.disconnect,
                  [this, address, ending] { EndLink(address, ending, DisconnectReason::ByPeripheral); });
}

void Radio::LoseFrom(const PeripheralLink& link) {
    std::lock_guard lock(_mutex);
    if (Entry* entry = Live(link.Address(), link.Id(), LinkState::Connected)) Lose(*entry);
}

// The peripheral learns of the loss at once, the central only when the supervision time-out runs
// out, 5 s by default. Until then its operations are accepted and go unanswered. The timer is kept
// in the entry so that Disconnect can cancel it.
void Radio::Lose(Entry& entry) {
    const PeripheralLink lost = LinkTo(entry.address, entry.link);
    entry.state = LinkState::Lost;
    entry.link = ++_lastLink;
    entry.notifying.clear();
    const std::string address = entry.address;
    const std::uint64_t silent = entry.link;
    _timers.After({}, [device = entry.device, lost] { device->OnDisconnected(lost); });
    entry.timer = _timers.After(_latency.supervisionTimeout, [this, address, silent] {
        EndLink(address, silent, DisconnectReason::LinkLoss);
    });
}

// Call under the lock. The pointer survives later additions, because a deque does not move its
// elements when it grows at the end and entries are never erased.
Radio::Entry* Radio::Find(const std::string& address) {
    auto found = std::find_if(_entries.begin(), _entries.end(),
                              [&](const Entry& entry) { return entry.address == address; });
    return found == _entries.end() ? nullptr : &*found;
}

const Radio::Entry* Radio::Find(const std::string& address) const {
    return const_cast<Radio*>(this)->Find(address);
}

Radio::Entry& Radio::FindOrAdd(const std::string& address) {
    if (Entry* entry = Find(address)) return *entry;
    Entry& entry = _entries.emplace_back();
    entry.address = address;
    return entry;
}

Radio::Target Radio::TargetOf(const std::string& address) {
    const Entry* entry = Find(address);
    if (!entry || (entry->state != LinkState::Connected && entry->state != LinkState::Lost)) return {};
    return {true, entry->state == LinkState::Connected, entry->link, entry->device};
}

// The state is compared as well as the number, because the number alone does not tell every phase
// apart: Connecting turns into Connected, and Disconnecting into Idle, without a new one.
Radio::Entry* Radio::Live(const std::string& address, std::uint64_t link, LinkState state) {
    Entry* entry = Find(address);
    return entry && entry->link == link && entry->state == state ? entry : nullptr;
}

// Takes the mutex itself, so it must not be called with the lock held. The shared_ptr keeps the
// central alive during the callback; it is null when none was set or it is gone.
std::shared_ptr<RadioCentral> Radio::Central() const {
    std::lock_guard lock(_mutex);
    return _central.lock();
}

PeripheralLink Radio::LinkTo(const std::string& address, std::uint64_t link) {
    return PeripheralLink(weak_from_this(), address, link);
}

void Radio::StopTimer(Entry& entry) {
    if (entry.timer) _timers.Cancel(*entry.timer);
    entry.timer.reset();
}

}  // namespace Kavu::Sim
