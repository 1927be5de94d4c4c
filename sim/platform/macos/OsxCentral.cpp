/*
 * Turns plugin-style calls into radio operations and the radio's events into text messages for one
 * callback. Requests pass only between Initialize and DeInitialize. Outgoing messages go through
 * Post to the main queue, or into _held while paused, and Deliver finally hands them to the
 * callback. One mutex guards the flags, the held messages and the address sets.
 */
#include "sim/platform/macos/OsxCentral.h"

#include <utility>

#include "sim/platform/ReceiverTarget.h"
#include "sim/platform/macos/OsxMainQueue.h"

namespace Kavu::Sim {

// The radio is given the central only once a shared_ptr owns it, which cannot be done from the
// constructor.
std::shared_ptr<OsxCentral> OsxCentral::Create(std::shared_ptr<Radio> radio) {
    auto central = std::make_shared<OsxCentral>(Passkey{}, radio);
    radio->SetCentral(central);
    return central;
}

OsxCentral::OsxCentral(Passkey, std::shared_ptr<Radio> radio)
    : MessagingCentral(std::move(radio)), _timers(GetRadio()->GetClock()) {}

void OsxCentral::ConnectSendMessageCallback(SendMessageCallback callback) {
    std::lock_guard lock(_mutex);
    _callback = callback;
}

// Requests are accepted as soon as this returns, before the "Initialized" message, which follows
// after the stack's startup latency. Both arguments are ignored. The queue gets only a weak
// reference, so it does not keep the central alive.
void OsxCentral::Initialize(bool, bool) {
    OsxMainQueue::Ensure(weak_from_this());
    {
        std::lock_guard lock(_mutex);
        _initialized = true;
    }
    _timers.After(GetRadio()->Latency().stackStartup, [this] { Post("Initialized"); });
}

// Clearing _initialized first makes Answer drop whatever the radio still reports. The closing
// message therefore goes through Post, which does not check the flag.
void OsxCentral::DeInitialize() {
    {
        std::lock_guard lock(_mutex);
        _initialized = false;
    }
    // Links close without a report: the stack that would report them is gone.
    GetRadio()->StopScan();
    GetRadio()->DisconnectAll();
    _timers.After(GetRadio()->Latency().stackStartup, [this] { Post("DeInitialized"); });
}

void OsxCentral::PauseMessages(bool isPaused) {
    std::lock_guard lock(_mutex);
    _paused = isPaused;
    if (isPaused) return;
    // Under the lock, so that held messages go out before any that come meanwhile.
    for (std::string& message : std::exchange(_held, {})) OsxMainQueue::Post(std::move(message));
}

// Without clearPeripheralList, devices reported in an earlier scan stay known, and with
// allowDuplicates off they are not reported again. An absent service list becomes an empty one.
void OsxCentral::ScanForPeripheralsWithServices(const std::optional<std::string>& serviceUUIDs,
                                                bool allowDuplicates, bool rssiOnly,
                                                bool clearPeripheralList) {
    if (!Ready()) return;
    {
        std::lock_guard lock(_mutex);
        _allowDuplicates = allowDuplicates;
        if (clearPeripheralList) _reported.clear();
    }
    SetRssiOnly(rssiOnly);
    GetRadio()->StartScan(serviceUUIDs ? SplitServices(*serviceUUIDs) : std::vector<std::string>{});
}

void OsxCentral::RetrieveListOfPeripheralsWithServices(const std::string& serviceUUIDs) {
    if (Ready()) AnswerRetrieved(SplitServices(serviceUUIDs));
}

// Unlike the other requests, this one reaches the radio even when not initialized.
void OsxCentral::StopScan() {
    GetRadio()->StopScan();
}

void OsxCentral::ConnectToPeripheral(const std::string& address) {
    if (Ready()) GetRadio()->Connect(address);
}

void OsxCentral::DisconnectAll() {
    if (Ready()) GetRadio()->DisconnectAll();
}

void OsxCentral::RequestMtu(const std::string& address, int mtu) {
    if (Ready()) GetRadio()->RequestMtu(address, mtu);
}

void OsxCentral::DisconnectPeripheral(const std::string& address) {
    if (Ready()) GetRadio()->Disconnect(address);
}

void OsxCentral::ReadCharacteristic(const std::string& address, const std::string& service,
                                    const std::string& characteristic) {
    if (Ready()) GetRadio()->Read(address, service, characteristic);
}

void OsxCentral::WriteCharacteristic(const std::string& address, const std::string& service,
                                     const std::string& characteristic, std::vector<std::uint8_t> data,
                                     bool withResponse) {
    if (Ready()) GetRadio()->Write(address, service, characteristic, std::move(data), withResponse);
}

void OsxCentral::SubscribeCharacteristic(const std::string& address, const std::string& service,
                                         const std::string& characteristic) {
    if (Ready()) GetRadio()->SetNotifications(address, service, characteristic, true);
}

void OsxCentral::UnSubscribeCharacteristic(const std::string& address, const std::string& service,
                                           const std::string& characteristic) {
    if (Ready()) GetRadio()->SetNotifications(address, service, characteristic, false);
}

// The callback is copied and then called outside the lock, so it may call back into this class.
// The message is copied as well, because a string_view need not end in the null that c_str
// guarantees.
void OsxCentral::Deliver(std::string_view message) const {
    SendMessageCallback callback;
    {
        std::lock_guard lock(_mutex);
        callback = _callback;
    }
    if (!callback) return;
    const std::string text(message);
    callback(std::string(ReceiverTarget::Object).c_str(), std::string(ReceiverTarget::Method).c_str(),
             text.c_str());
}

void OsxCentral::OnAdvertisement(const AdvertisementReport& report) {
    {
        std::lock_guard lock(_mutex);
        // The insert both tests and records: second is false when the address was already there.
        // With duplicates off, a device's first report passes and its next one stops here.
        const bool known = !_reported.insert(report.address).second;
        if (known && !_allowDuplicates) return;
    }
    MessagingCentral::OnAdvertisement(report);
}

// Starts an MTU exchange of its own on each new link. The address is marked before the request, so
// that the answer finds the mark.
void OsxCentral::OnConnected(const std::string& address) {
    {
        std::lock_guard lock(_mutex);
        _exchanging.insert(address);
    }
    GetRadio()->RequestMtu(address, kLinkMtu);
    MessagingCentral::OnConnected(address);
}

// The first answer after connecting belongs to that exchange and is swallowed along with its mark.
// Later ones, which the app asked for through RequestMtu, are passed on.
void OsxCentral::OnMtuChanged(const std::string& address, int mtu) {
    {
        std::lock_guard lock(_mutex);
        if (_exchanging.erase(address) > 0) return;
    }
    MessagingCentral::OnMtuChanged(address, mtu);
}

// Removes a mark whose answer never came; left behind, it would outlive the link it belongs to.
void OsxCentral::OnDisconnected(const std::string& address, DisconnectReason reason) {
    {
        std::lock_guard lock(_mutex);
        _exchanging.erase(address);
    }
    MessagingCentral::OnDisconnected(address, reason);
}

bool OsxCentral::Ready() const {
    std::lock_guard lock(_mutex);
    return _initialized;
}

// For messages that make sense only while initialized; the others call Post directly.
void OsxCentral::Answer(std::string message) {
    if (Ready()) Post(std::move(message));
}

// The lock is held while queueing, so a message cannot overtake the held ones that PauseMessages
// is releasing. Deliver takes the same lock, so the queue must not run it from inside its own
// Post.
void OsxCentral::Post(std::string message) {
    std::lock_guard lock(_mutex);
    if (_paused) {
        _held.push_back(std::move(message));
        return;
    }
    OsxMainQueue::Post(std::move(message));
}

}  // namespace Kavu::Sim
