/*
 * Takes one device from the connect call to an accepted link and on to its end. Connect starts the
 * time-out, enters the connection in a registry keyed by address and asks the platform to connect;
 * the platform's reports carry an address and find their connection there. Once the wanted
 * characteristics are discovered the MTU is requested, then the first subscription is made, its
 * first data is put to the acceptor, and the remaining subscriptions follow one by one until
 * OnAccept is called. A disconnection report removes the entry and raises OnDisconnect.
 */
#include "sdk/client/connection/GattConnection.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "sdk/client/KavuLogger.h"
#include "sdk/client/connection/OneShotTimer.h"
#include "sdk/client/transport/Gatt.h"
#include "sdk/client/transport/GattImpl.h"
#include "sdk/client/transport/JavaThreadAttacher.h"

namespace Kavu {

namespace {

// Connections from their start until the platform reports their disconnection. Written on the main
// thread and on the scanner's timer thread, hence the lock; never held while calling out.
struct Registry {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<GattConnection>, std::less<>> connections;
};

// Never destroyed: connections still registered at exit keep their timers and callbacks. Emptied when
// the receiver goes: their disconnection can no longer be reported, and a later engine connects afresh.
Registry& Connections() {
    static auto* registry = [] {
        auto* created = new Registry;
        Gatt::OnReceiverGone(&GattConnection::ForgetAll);
        return created;
    }();
    return *registry;
}

}  // namespace

Gatt& GattConnection::BLE() {
    return GattImpl::Instance();
}

KavuLogger& GattConnection::Logger() {
    static auto* logger = new KavuLogger("GattConnection");
    return *logger;
}

GattConnection::GattConnection(std::string address, SubscriptionList subscriptions, Acceptor acceptor)
    : _address(std::move(address)), _subscriptions(std::move(subscriptions)) {
    if (acceptor) _acceptor = std::move(acceptor);
}

void GattConnection::Connect(ConnectionCallback onAccepted, ConnectionCallback onDisconnect,
                             std::chrono::milliseconds connectionTimeout, ConnectionCallback onConnected) {
    // The callbacks are in place before the connection starts, because ConnectToPeripheral can
    // fail at once and raise OnDisconnect before returning.
    OnAccept = std::move(onAccepted);
    OnDisconnect.Clear();
    if (onDisconnect) OnDisconnect.Add(std::move(onDisconnect));
    _onConnected = std::move(onConnected);
    StartConnectionTimeout(connectionTimeout);
    ConnectToPeripheral();
}

void GattConnection::SendBytes(Bytes data, const std::string& serviceUuid,
                               const std::string& characteristicUuid) {
    BLE().WriteCharacteristic(_address, serviceUuid, characteristicUuid, data, static_cast<int>(data.size()),
                              false, [](std::string_view) { Logger().Trace("Write succ"); });
}

void GattConnection::Disconnect() {
    Logger().Debug("Disconnect {0}", _address);
    _disconnectRequested = true;
    // Only the first call goes further. The entry stays registered until the platform reports the
    // disconnection, and OnDisconnect is raised then, not here.
    if (_disconnected.exchange(true)) return;
    // The address may belong to another connection's link.
    if (!_registered) return;
    BLE().DisconnectPeripheral(_address, [](std::string_view) {});
}

std::shared_ptr<GattConnection> GattConnection::Registered(std::string_view address) {
    std::lock_guard lock(Connections().mutex);
    const auto found = Connections().connections.find(address);
    // The returned pointer shares ownership, so the connection survives the caller's work even if
    // its entry is removed once the lock is released.
    return found == Connections().connections.end() ? nullptr : found->second;
}

void GattConnection::OnConnectedReport(std::string_view address) {
    const auto connection = Registered(address);
    if (!connection) return;
    Logger().Debug("connected to {0}", address);
    if (connection->_onConnected) connection->_onConnected(connection);
}

void GattConnection::OnServiceReport(std::string_view address, std::string_view service) {
    const auto connection = Registered(address);
    if (!connection) return;
    Logger().Trace("Discover service {0} ({1})", service, address);
    // A service reported again starts with an empty set, so its characteristics have to be
    // reported anew.
    connection->_services.insert_or_assign(std::string(service), std::set<std::string, std::less<>>{});
}

void GattConnection::OnCharacteristicReport(std::string_view address, std::string_view service,
                                            std::string_view characteristic) {
    const auto c = Registered(address);
    if (!c) return;
    auto& characteristics = c->_services[std::string(service)];
    if (characteristics.contains(characteristic)) return;
    if (c->_subscriptions &&
        std::any_of(c->_subscriptions->begin(), c->_subscriptions->end(),
                    [&](const Subscription& sub) { return sub.characteristic == characteristic; }))
        Logger().Debug("Discovered relevant characteristic {0} ({1})", characteristic, address);
    characteristics.emplace(characteristic);
    // With two subscriptions, the report of whichever characteristic is found last gets past this
    // test; _isMatch keeps later reports from requesting the MTU again.
    if (!c->HasDiscoveredAll() || c->_isMatch) return;
    Logger().Debug("Connected device is a match: {0}.", c->_address);
    c->_isMatch = true;
    BLE().RequestMtu(std::string(address), MTU, [](std::string_view a, int mtu) { OnMtuReport(a, mtu); });
}

void GattConnection::OnMtuReport(std::string_view address, int mtu) {
    const auto c = Registered(address);
    if (!c || !c->_isMatch) return;
    Logger().Debug("{0} got MTU {1}", address, mtu);
    // A second MTU report must not start the subscriptions again.
    if (std::exchange(c->_subscribing, true)) return;
    c->Subscribe(c->SubscriptionCount());
}

void GattConnection::StartConnectionTimeout(std::chrono::milliseconds timeout) {
    // Replaces an earlier timer without closing it.
    _connectionTimer = std::make_shared<OneShotTimer>();
    if (timeout <= std::chrono::milliseconds::zero()) {
        Logger().Debug("Connection to {0} without timeout", _address);
        return;
    }
    _connectionTimer->SetInterval(timeout);
    // Held weakly, so a pending time-out does not keep the connection alive.
    _connectionTimer->SetHandler([weak = weak_from_this()] {
        if (const auto self = weak.lock()) self->OnConnectionTimeout();
    });
    Logger().Trace("Connection timeout set");
    _connectionTimer->Start();
}

void GattConnection::OnConnectionTimeout() {
    // Runs on the timer's thread, which has to be attached before Disconnect can make Java calls
    // from it.
    JavaThreadAttacher::AttachCurrentThread();
    Logger().Trace("Connection timeout {0}", _address);
    Disconnect();
}

void GattConnection::ConnectToPeripheral() {
    Logger().Trace("ConnectToPeripheral ({0})", _address);
    // True when Disconnect was called, or the time-out ran, before the platform was asked for a
    // link.
    if (_disconnected) {
        EndWithoutLink();
        return;
    }
    bool registered;
    {
        std::lock_guard lock(Connections().mutex);
        // An existing entry is left alone and the result is then false. The flag is set under the
        // lock, so it changes together with the map.
        registered = Connections().connections.try_emplace(_address, shared_from_this()).second;
        _registered = registered;
    }
    if (!registered) {
        Logger().Error("Connection to this address exists");
        EndWithoutLink();
        return;
    }
    // These callbacks capture nothing and look the connection up by address, so a report for an
    // address no longer registered has no effect.
    BLE().ConnectToPeripheral(
        _address, [](std::string_view a) { OnConnectedReport(a); },
        [](std::string_view a, std::string_view s) { OnServiceReport(a, s); },
        [](std::string_view a, std::string_view s, std::string_view c) { OnCharacteristicReport(a, s, c); },
        [](std::string_view a) { OnDisconnectReport(a); });
}

// Its time-out must not disconnect the address; its creator hears that it is over as for any candidate.
void GattConnection::EndWithoutLink() {
    if (_connectionTimer) _connectionTimer->Close();
    _disconnected = true;
    OnDisconnect.Raise(shared_from_this());
}

void GattConnection::ForgetAll() {
    std::map<std::string, std::shared_ptr<GattConnection>, std::less<>> forgotten;
    {
        std::lock_guard lock(Connections().mutex);
        // Swapped out so that the registry's references are released only after the lock is, when
        // the local map goes. OnDisconnect is not raised for these connections.
        forgotten.swap(Connections().connections);
        for (const auto& [address, connection] : forgotten) connection->_registered = false;
    }
    for (const auto& [address, connection] : forgotten) connection->_disconnected = true;
}

void GattConnection::OnDisconnectReport(std::string_view address) {
    std::shared_ptr<GattConnection> reported;
    {
        std::lock_guard lock(Connections().mutex);
        const auto found = Connections().connections.find(address);
        // A report for an address no longer registered (a second report, say) has nobody to tell.
        if (found == Connections().connections.end()) return;
        // Moved out and erased before OnDisconnect is raised: the pointer keeps the connection
        // alive during the handlers, and a handler can already register the address again.
        reported = std::move(found->second);
        Connections().connections.erase(found);
        reported->_registered = false;
    }
    Logger().Trace("Disconnect callback {0}", address);
    reported->_disconnected = true;
    reported->OnDisconnect.Raise(reported);
}

// Subscribes to the first discovered characteristic only, since its data decides about the device.
// k counts the subscriptions left, this one included: with three of them, k = 3 is index 0 and k =
// 1 is index 2. Nothing left means acceptance without asking the acceptor.
void GattConnection::Subscribe(int k) {
    if (k == 0) {
        Logger().Info("Connected to {0} with no subscriptions.", _address);
        Accept();
        return;
    }
    const Subscription& sub = (*_subscriptions)[SubscriptionCount() - k];
    Logger().Trace("Subscribing {0} to {1}", _address, sub.characteristic);
    if (!HasDiscovered(sub)) {
        Subscribe(k - 1);
        return;
    }
    BLE().SubscribeCharacteristicWithDeviceAddress(
        _address, sub.service, sub.characteristic,
        [](std::string_view a, std::string_view ch) {
            Logger().Trace("Subscription notify: {0} {1}", a, ch);
        },
        [self = shared_from_this(), sub, k](std::string_view a, std::string_view ch, Bytes data) {
            // The callback holds the connection, so it can still be called after the disconnection
            // report; such data is dropped.
            if (self->_registered) self->OnFirstData(sub, k, a, ch, data);
        });
}

// Handles the data of the characteristic subscribed first. Until the link is accepted, data goes
// to the acceptor and not to the subscription's callback, so the notification that wins acceptance
// is not delivered there.
void GattConnection::OnFirstData(const Subscription& sub, int k, std::string_view address,
                                 std::string_view characteristic, Bytes data) {
    if (_accepted) {
        if (sub.callback) sub.callback(data);
        return;
    }
    if (!_acceptor(data)) {
        _declined = true;
        Logger().Debug("Declining {0} due to _acceptor", address);
        return;
    }
    // The acceptor has agreed, so the time-out no longer applies to the remaining subscriptions.
    if (_connectionTimer) {
        _connectionTimer->Close();
        _connectionTimer.reset();
    }
    Logger().Debug("Accepting {0} due to receiving {1}", address, characteristic);
    SubscribeRest(k - 1);
}

// Subscribes to the remaining characteristics in turn: each confirmation starts the next, and the
// last leads to Accept. With three subscriptions it starts at k = 2, which is index 1; with a
// single one k is 0 and acceptance follows at once.
void GattConnection::SubscribeRest(int k) {
    if (k <= 0) {
        Logger().Debug("All subscribed");
        Accept();
        return;
    }
    const Subscription& sub = (*_subscriptions)[SubscriptionCount() - k];
    Logger().Trace("Subscribing {0} to {1}", _address, sub.characteristic);
    if (!HasDiscovered(sub)) {
        SubscribeRest(k - 1);
        return;
    }
    BLE().SubscribeCharacteristicWithDeviceAddress(
        _address, sub.service, sub.characteristic,
        [self = shared_from_this(), characteristic = sub.characteristic, k](std::string_view,
                                                                            std::string_view) {
            // Without this check a late confirmation would go on subscribing on an address this
            // connection no longer holds.
            if (!self->_registered) return;
            Logger().Trace("{0} subscribed", characteristic);
            self->SubscribeRest(k - 1);
        },
        [self = shared_from_this(), callback = sub.callback](std::string_view, std::string_view, Bytes data) {
            // Goes straight to the callback, so data from these can arrive before OnAccept has
            // been called.
            if (self->_registered && callback) callback(data);
        });
}

void GattConnection::Accept() {
    // Set first, so that data arriving while OnAccept runs already reaches the first
    // subscription's callback.
    _accepted = true;
    if (OnAccept) OnAccept(shared_from_this());
}

bool GattConnection::HasDiscovered(const Subscription& sub) const {
    const auto service = _services.find(sub.service);
    return service != _services.end() && service->second.contains(sub.characteristic);
}

bool GattConnection::HasDiscoveredAll() const {
    // No list asks for nothing, so the first characteristic reported makes the device a match.
    if (!_subscriptions) return true;
    return std::all_of(_subscriptions->begin(), _subscriptions->end(),
                       [this](const Subscription& sub) { return HasDiscovered(sub); });
}

int GattConnection::SubscriptionCount() const {
    return _subscriptions ? static_cast<int>(_subscriptions->size()) : 0;
}

}  // namespace Kavu
