#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "sdk/client/connection/Subscription.h"
#include "sdk/client/transport/Callback.h"

class Gatt;

namespace Kavu {

class KavuLogger;
class OneShotTimer;

// Drives one peripheral from the connect request to acceptance: collects its services and
// characteristics, raises the MTU once every subscribed characteristic is present, subscribes to the first
// one, lets the acceptor judge its notifications, subscribes to the rest once it agrees, and from then on
// forwards every notification to its subscription. Must be owned by a std::shared_ptr (Connect registers
// it in the class-wide registry by address until the platform reports its disconnection).
//
// The platform keeps one disconnect and one MTU callback, the most recent connection's, and keeps value
// and notification-state callbacks by address until they are replaced: every report is routed by its
// address to the connection registered for it, and reaches no other.
class GattConnection : public std::enable_shared_from_this<GattConnection> {
public:
    using ConnectionCallback = std::function<void(const std::shared_ptr<GattConnection>&)>;
    using Acceptor = std::function<bool(Bytes)>;

    static constexpr int MTU = 512;
    static Gatt& BLE();

    // An empty acceptor accepts everything.
    GattConnection(std::string address, SubscriptionList subscriptions, Acceptor acceptor);

    // Called once. connectionTimeout not positive means none. A connection whose address is still
    // registered to another one (or that was told to disconnect before it started) never connects: it
    // ends at once, raising OnDisconnect, and never touches that address's link.
    void Connect(ConnectionCallback onAccepted, ConnectionCallback onDisconnect,
                 std::chrono::milliseconds connectionTimeout, ConnectionCallback onConnected);
    // Written without response, whatever the connection's state.
    void SendBytes(Bytes data, const std::string& serviceUuid, const std::string& characteristicUuid);
    // Issues one platform request however often it is called, and none for a connection that never
    // registered.
    void Disconnect();

    const std::string& Address() const { return _address; }
    bool Accepted() const { return _accepted; }
    bool IsMatch() const { return _isMatch; }
    bool Disconnected() const { return _disconnected; }
    // Ended without any verdict: neither accepted nor declined by the acceptor, nor asked to disconnect
    // (its link was lost, or it never connected).
    bool LostBeforeVerdict() const { return !_accepted && !_declined && !_disconnectRequested; }

    bool operator==(const GattConnection& other) const { return _address == other._address; }

    // Lets go of every registered connection, unreported: the receiver through which their disconnection
    // would come is gone. Each counts as disconnected and never touches its address's link again.
    static void ForgetAll();

    // Raised on the main thread with this connection once the platform reported it disconnected (or at
    // once, on the thread that called Connect, when it could not start). Connect replaces the handlers
    // with its onDisconnect; add further ones on the main thread.
    Event<const std::shared_ptr<GattConnection>&> OnDisconnect;

private:
    static KavuLogger& Logger();

    // The callbacks every connection shares; they find their connection through the registry.
    static std::shared_ptr<GattConnection> Registered(std::string_view address);
    static void OnConnectedReport(std::string_view address);
    static void OnServiceReport(std::string_view address, std::string_view service);
    static void OnCharacteristicReport(std::string_view address, std::string_view service,
                                       std::string_view characteristic);
    static void OnMtuReport(std::string_view address, int mtu);
    static void OnDisconnectReport(std::string_view address);

    void StartConnectionTimeout(std::chrono::milliseconds timeout);
    void OnConnectionTimeout();
    void ConnectToPeripheral();
    void EndWithoutLink();
    void Subscribe(int k);
    void OnFirstData(const Subscription& sub, int k, std::string_view address,
                     std::string_view characteristic, Bytes data);
    void SubscribeRest(int k);
    void Accept();
    bool HasDiscovered(const Subscription& sub) const;
    bool HasDiscoveredAll() const;
    int SubscriptionCount() const;

    const std::string _address;
    std::shared_ptr<OneShotTimer> _connectionTimer;
    // Main thread only: written by the service and characteristic reports.
    std::map<std::string, std::set<std::string, std::less<>>, std::less<>> _services;
    const SubscriptionList _subscriptions;
    Acceptor _acceptor = [](Bytes) { return true; };
    ConnectionCallback OnAccept;
    ConnectionCallback _onConnected;
    std::atomic<bool> _accepted{false};
    std::atomic<bool> _isMatch{false};
    std::atomic<bool> _disconnected{false};
    std::atomic<bool> _disconnectRequested{false};
    std::atomic<bool> _declined{false};
    // Set while this object is the registry's entry for its address; the value and notification-state
    // callbacks of an object that is not are left unanswered.
    std::atomic<bool> _registered{false};
    // Main thread only: the first MTU answer subscribes, repeated answers do not.
    bool _subscribing = false;
};

}  // namespace Kavu
