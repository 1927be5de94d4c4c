#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "sdk/client/transport/linux/BluezCharacteristics.h"
#include "sdk/client/transport/linux/BluezConnection.h"
#include "sdk/client/transport/linux/BluezObjectTree.h"

namespace Kavu {
class KavuLogger;
}

// A GATT central on BlueZ over D-Bus: one bus connection whose event loop runs on a thread of its own.
// Its operations return at once; what BlueZ answers becomes the receiver's text messages, handed to the
// post function (from the event-loop thread, or from the thread that reads notification sockets).
//
// Called from the main thread and from timer threads. The object tree and the state of links are under
// one lock, never held while calling into the bus library or the characteristics (whose own locks may be
// held while they call back).
class BluezCentral {
public:
    using Post = BluezConnection::Post;

    // Connects to the bus at address ("unix:path=...": a private bus; empty: the system bus, which honours
    // DBUS_SYSTEM_BUS_ADDRESS). Throws sdbus::Error when there is no such bus.
    BluezCentral(const std::string& address, Post post);
    // Stops the event loop first, so no handler runs into a half-destroyed object.
    ~BluezCentral();

    BluezCentral(const BluezCentral&) = delete;
    BluezCentral& operator=(const BluezCentral&) = delete;

    // Finds an adapter (powering it on when it is off): "Initialized", or "Error" saying what is missing.
    void Initialize();
    // Stops discovery; answers "DeInitialized".
    void DeInitialize();
    // Discovery of LE devices advertising any of the services (all devices for none).
    void Scan(const std::vector<std::string>& services);
    void StopScan();
    // "RetrievedConnectedPeripheral" for each connected device that lists any of the services.
    void RetrieveConnected(const std::vector<std::string>& services);
    // Turns the adapter on or off.
    void Power(bool on);
    // "ConnectedPeripheral" once BlueZ resolved the services, then the services and characteristics.
    void Connect(const std::string& address);
    void Disconnect(const std::string& address);
    void DisconnectAll();
    void RequestMtu(const std::string& address);
    // key: the characteristic as the receiver finds its callbacks (the answers carry it).
    void Subscribe(const std::string& address, const std::string& service, const std::string& characteristic,
                   const std::string& key);
    void Unsubscribe(const std::string& address, const std::string& service,
                     const std::string& characteristic, const std::string& key);
    void Write(const std::string& address, const std::string& service, const std::string& characteristic,
               std::vector<std::uint8_t> data, bool withResponse);
    void Read(const std::string& address, const std::string& service, const std::string& characteristic,
              const std::string& key);

    // Returns once everything BlueZ sent before a round trip to it started has been handled, on the bus
    // and on the notification sockets (or after a few seconds without an answer): for a caller that must see
    // the bus settle, such as a frame under a virtual clock. Not on the event-loop thread.
    void Synchronize();

private:
    enum class LinkState { Connecting, Resolving, Connected };

    static Kavu::KavuLogger& Logger();

    void OnObjectManagerSignal(sdbus::Message& message);
    void OnPropertiesChanged(sdbus::Message& message);
    void OnDeviceRemoved(const std::string& path);
    void OnAdapterRemoved(const std::string& path);
    // BlueZ left the bus: every link with it.
    void OnBluezGone();
    void OnDeviceChanged(const std::string& path, const BluezObjectTree::Change& change);
    // Reloads the whole tree, then runs then (on the event-loop thread; with false when BlueZ is absent).
    void Refresh(std::function<void(bool)> then);
    void ReportDevice(const std::string& path);
    // Connects a device in the tree; false when the tree has none of that address.
    bool ConnectKnown(const std::string& address);
    void ReportResolved(const std::string& address, const std::string& path);
    void StartDiscovery(const std::string& adapter, const std::vector<std::string>& services);
    // Reports the devices already known once BlueZ scans.
    void OnDiscoveryStarted(const sdbus::Error* error);
    // Forgets the device's link and subscriptions; returns whether it had a link.
    bool DropLink(const std::string& address);
    // Reports every link lost.
    void DropAllLinks();
    // The addresses that have a link now.
    std::vector<std::string> LinkedAddresses();
    // The characteristic's path (and whether it can be acquired), or empty after an "Error" saying so.
    std::string CharacteristicPath(const std::string& address, const std::string& service,
                                   const std::string& characteristic, bool* acquirable = nullptr);

    BluezConnection _connection;

    std::mutex _mutex;
    BluezObjectTree _tree;
    std::string _adapter;
    bool _scanning = false;
    std::set<std::string> _scanServices;      // full lower-case form
    std::map<std::string, LinkState> _links;  // by address

    BluezCharacteristics _characteristics;
};
