/*
 * Connects the radio's events and the bus's calls to the device objects. Radio events look up a
 * device by address and are passed on to it or to one of its characteristics, and are dropped when
 * there is none. Bus calls are handled by the loop thread in Serve, which other threads interrupt
 * through an eventfd. _mutex guards only the device map; lookups hand out shared pointers, so a
 * device can be used after the lock is released.
 */
#include "sim/platform/linux/BluezDaemon.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "sim/platform/linux/BluezNames.h"

namespace Kavu::Sim {

std::shared_ptr<BluezDaemon> BluezDaemon::Start(std::shared_ptr<Radio> radio, const std::string& busAddress,
                                                Notifications notifications) {
    // Registration waits until a shared_ptr exists, which the constructor cannot provide for its
    // own object.
    auto daemon = std::make_shared<BluezDaemon>(Passkey{}, radio, busAddress, notifications);
    radio->SetCentral(daemon);
    if (daemon->_virtualClock) {
        // The clock's callback holds only a weak pointer, so it does not keep the daemon alive;
        // locking it keeps the daemon in place while Settle runs.
        std::weak_ptr<BluezDaemon> weak = daemon;
        daemon->_settleId = daemon->_virtualClock->AddSettle([weak] {
            if (auto live = weak.lock()) live->Settle();
        });
    }
    return daemon;
}

// _virtualClock is null when the radio runs on another kind of clock, which turns off the settle
// hook and the holding of time in Serve.
BluezDaemon::BluezDaemon(Passkey, std::shared_ptr<Radio> radio, const std::string& busAddress,
                         Notifications notifications)
    : _radio(std::move(radio)),
      _virtualClock(dynamic_cast<VirtualClock*>(&_radio->GetClock())),
      _notifications(notifications) {
    _connection = sdbus::createSessionBusConnectionWithAddress(busAddress);
    // sd-bus sends the InterfacesAdded signals on behalf of an object manager at or above the
    // object's path, so the root exists before anything is announced.
    _root = sdbus::createObject(*_connection, "/");
    _root->addObjectManager();
    _adapter = std::make_unique<BluezAdapter>(*_connection, _radio,
                                              [this](const std::string& path) { return RemoveDevice(path); });
    _busWatch = sdbus::createProxy(*_connection, "org.freedesktop.DBus", "/org/freedesktop/DBus");
    // A client that leaves the bus loses its discovery session.
    _busWatch->uponSignal("NameOwnerChanged")
        .onInterface("org.freedesktop.DBus")
        .call([this](const std::string& name, const std::string&, const std::string& newOwner) {
            // The signal comes for each change of ownership; an empty new owner means that nobody
            // holds the name any more.
            if (newOwner.empty()) _adapter->Forget(name);
        });
    _busWatch->finishRegistration();
    // Non-blocking, so that the read in Serve returns at once when poll ended for another reason
    // than a wake.
    _wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    _settle = std::make_unique<BusSettle>(
        *_connection, [this] { return UnreadNotifications(); }, [this] { Wake(); });
    // Requested once the root and the adapter are registered, so a client that sees the name
    // appear finds them behind it.
    _connection->requestName(BluezNames::kService);
    // Started last, because Serve uses the connection, the eventfd and _settle from its first
    // round.
    _loop = std::jthread([this](std::stop_token stop) { Serve(stop); });
}

// The settle hook goes first, so that no later advance waits for a loop that has ended. The wake
// after request_stop cuts the poll short, and after the join this thread tears down the bus
// objects without the loop running beside it.
BluezDaemon::~BluezDaemon() {
    if (_settleId) _virtualClock->RemoveSettle(*_settleId);
    _loop.request_stop();
    Wake();
    _loop.join();
    ::close(_wake);
    _settle.reset();
    _busWatch.reset();
    std::map<std::string, std::shared_ptr<BluezDevice>> devices;
    {
        std::lock_guard lock(_mutex);
        devices.swap(_devices);
    }
    devices.clear();
    _adapter.reset();
    _root.reset();
}

void BluezDaemon::Serve(std::stop_token stop) {
    // What other threads send goes out at once unless the socket is full; a short wait then flushes it.
    constexpr int kLongestWaitMs = 5;
    while (!stop.stop_requested()) {
        {
            std::unique_lock<std::mutex> still;
            // Held while messages are handled and released before the poll, so virtual time can
            // move while the loop waits.
            if (_virtualClock) still = _virtualClock->HoldStill();
            while (_connection->processPendingRequest()) {
            }
            _settle->Serve();
        }
        // Asked for after the handling above, since replies queued there can change which events
        // and timeout the connection needs.
        const auto poll = _connection->getEventLoopPollData();
        int waitMs = kLongestWaitMs;
        if (poll.timeout_usec != UINT64_MAX) {
            timespec now{};
            ::clock_gettime(CLOCK_MONOTONIC, &now);
            const std::int64_t nowUs = now.tv_sec * 1'000'000LL + now.tv_nsec / 1'000;
            // The timeout is an absolute monotonic time in microseconds. Rounding up avoids waking
            // just before it is due: 2,300 us ahead gives 3 ms, an overdue one gives 0, and 20,000
            // us is cut to 5 ms.
            const std::int64_t dueUs = static_cast<std::int64_t>(poll.timeout_usec) - nowUs;
            waitMs = static_cast<int>(std::clamp<std::int64_t>((dueUs + 999) / 1'000, 0, kLongestWaitMs));
        }
        pollfd fds[] = {{poll.fd, poll.events, 0}, {_wake, POLLIN, 0}};
        ::poll(fds, 2, waitMs);
        // Reading resets the counter, so several wakes count as one; left unread, it would make
        // each following poll return at once.
        std::uint64_t wakes;
        [[maybe_unused]] const auto read = ::read(_wake, &wakes, sizeof wakes);
    }
}

// The count stays in the eventfd until it is read, so a wake sent between the handling and the
// poll is not lost.
void BluezDaemon::Wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(_wake, &one, sizeof one);
}

void BluezDaemon::Settle() {
    _settle->Run();
}

std::shared_ptr<BluezDevice> BluezDaemon::Device(const std::string& address) const {
    std::lock_guard lock(_mutex);
    const auto found = _devices.find(address);
    return found == _devices.end() ? nullptr : found->second;
}

std::shared_ptr<BluezCharacteristic> BluezDaemon::Characteristic(const std::string& address,
                                                                 const std::string& characteristic) const {
    const auto device = Device(address);
    return device ? device->Characteristic(characteristic) : nullptr;
}

// Searches by path because the map is keyed by address. The device leaves the map first, so radio
// events that follow its disconnect no longer reach it, and the calls on it run without the lock.
// A later wanted advertisement creates a new object.
bool BluezDaemon::RemoveDevice(const std::string& path) {
    std::shared_ptr<BluezDevice> device;
    {
        std::lock_guard lock(_mutex);
        for (auto it = _devices.begin(); it != _devices.end(); ++it) {
            if (it->second->Path() != path) continue;
            device = std::move(it->second);
            _devices.erase(it);
            break;
        }
    }
    if (!device) return false;
    device->Disconnect();
    device->Withdraw();
    return true;
}

int BluezDaemon::UnreadNotifications() const {
    // Every frame asks: no copies.
    std::lock_guard lock(_mutex);
    int unread = 0;
    for (const auto& [address, device] : _devices) unread += device->UnreadNotifications();
    return unread;
}

void BluezDaemon::OnAdvertisement(const AdvertisementReport& report) {
    // Applies to known devices too: an advertisement that no running session wants does not update
    // them.
    if (!_adapter->Wants(report)) return;
    if (const auto device = Device(report.address)) return device->OnAdvertisement(report);
    auto device = std::make_shared<BluezDevice>(*_connection, _radio, BluezAdapter::kPath, report,
                                                _notifications == Notifications::SocketsOrValues);
    {
        std::lock_guard lock(_mutex);
        _devices.emplace(report.address, device);
    }
    // Announced only once it is in the map, so a client that reacts to the signal by removing the
    // device finds it.
    device->Announce();
}

void BluezDaemon::OnConnected(const std::string& address) {
    if (const auto device = Device(address)) device->OnConnected();
}

void BluezDaemon::OnDisconnected(const std::string& address, DisconnectReason reason) {
    if (const auto device = Device(address)) device->OnDisconnected(reason);
}

void BluezDaemon::OnServicesDiscovered(const std::string& address, const std::vector<GattService>& services) {
    if (const auto device = Device(address)) device->OnServicesDiscovered(services);
}

void BluezDaemon::OnMtuChanged(const std::string& address, int mtu) {
    if (const auto device = Device(address)) device->OnMtuChanged(mtu);
}

void BluezDaemon::OnNotificationStateChanged(const std::string& address, const std::string& characteristic,
                                             bool enabled) {
    if (const auto found = Characteristic(address, characteristic))
        found->OnNotificationStateChanged(enabled);
}

void BluezDaemon::OnValue(const std::string& address, const std::string& characteristic,
                          const std::vector<std::uint8_t>& value) {
    if (const auto found = Characteristic(address, characteristic)) found->OnValue(value);
}

void BluezDaemon::OnWriteDone(const std::string& address, const std::string& characteristic) {
    if (const auto found = Characteristic(address, characteristic)) found->OnWriteDone();
}

}  // namespace Kavu::Sim
