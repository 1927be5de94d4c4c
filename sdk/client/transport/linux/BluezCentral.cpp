#include "sdk/client/transport/linux/BluezCentral.h"

#include <sdbus-c++/sdbus-c++.h>

#include <algorithm>
#include <chrono>
#include <future>

#include "sdk/client/KavuLogger.h"
#include "util/Base64.h"
#include "util/Uuid.h"

using namespace std::chrono_literals;

namespace {

constexpr const char* kBluez = "org.bluez";
constexpr const char* kObjectManager = "org.freedesktop.DBus.ObjectManager";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";
constexpr const char* kAdapter = "org.bluez.Adapter1";
constexpr const char* kDevice = "org.bluez.Device1";
constexpr const char* kCharacteristic = "org.bluez.GattCharacteristic1";
// BlueZ answers Connect once the link is up, which may take a while on a busy radio.
constexpr auto kConnectTimeout = 30s;
// The smallest ATT MTU: what a link has until something says more.
constexpr std::uint16_t kDefaultMtu = 23;

using ManagedObjects = std::map<sdbus::ObjectPath, BluezObjectTree::Interfaces>;

// The receiver splits messages at "~": a text from the bus must not carry one.
std::string Field(std::string text) {
    std::replace(text.begin(), text.end(), '~', '-');
    return text;
}

std::string Describe(const sdbus::Error& error) {
    return Field(error.getName() + (error.getMessage().empty() ? "" : ": " + error.getMessage()));
}

bool Is(const sdbus::Error* error, const char* name) {
    return error && error->getName() == name;
}

// The advertisement BlueZ has taken apart, put together again for the receiver: the complete local name
// and the maker's data, as advertising data structures.
std::vector<std::uint8_t> Advertisement(const BluezObjectTree::Device& device) {
    std::vector<std::uint8_t> bytes;
    auto structure = [&](std::uint8_t type, std::span<const std::uint8_t> data) {
        if (data.empty() || data.size() > 253) return;
        bytes.push_back(static_cast<std::uint8_t>(data.size() + 1));
        bytes.push_back(type);
        bytes.insert(bytes.end(), data.begin(), data.end());
    };
    const auto* name = reinterpret_cast<const std::uint8_t*>(device.name.data());
    structure(0x09, std::span(name, device.name.size()));
    structure(0xff, device.manufacturerData);
    return bytes;
}

}  // namespace

Kavu::KavuLogger& BluezCentral::Logger() {
    static auto* logger = new Kavu::KavuLogger("BluezCentral");
    return *logger;
}

BluezCentral::BluezCentral(const std::string& address, Post post)
    : _post(std::move(post)),
      _connection(address.empty() ? sdbus::createSystemBusConnection()
                                  : sdbus::createSessionBusConnectionWithAddress(address)) {
    _sockets = std::make_unique<NotificationSockets>(
        [this](const std::string& key, Bytes packet) {
            Report("DidUpdateValueForCharacteristic~" + key + "~" + Kavu::Util::Base64::Encode(packet));
        },
        [this](const std::string& key) {
            Logger().Warning("The notification socket of {0} was closed by BlueZ", key);
        });
    // Before the first call: a signal sent while the tree loads is not missed.
    _matches.push_back(_connection->addMatch(
        std::string("type='signal',sender='") + kBluez + "',interface='" + kObjectManager + "'",
        [this](sdbus::Message& message) { OnObjectManagerSignal(message); }));
    _matches.push_back(
        _connection->addMatch(std::string("type='signal',sender='") + kBluez + "',interface='" + kProperties +
                                  "',member='PropertiesChanged'",
                              [this](sdbus::Message& message) { OnPropertiesChanged(message); }));
    _connection->enterEventLoopAsync();
}

BluezCentral::~BluezCentral() {
    _connection->leaveEventLoop();
    _sockets.reset();
}

sdbus::IProxy& BluezCentral::Proxy(const std::string& path) {
    std::lock_guard lock(_proxyMutex);
    std::unique_ptr<sdbus::IProxy>& proxy = _proxies[path];
    if (!proxy) proxy = sdbus::createProxy(*_connection, kBluez, path);
    return *proxy;
}

void BluezCentral::Report(std::string message) {
    Logger().Trace("Reporting {0}", message);
    _post(std::move(message));
}

void BluezCentral::ReportError(const std::string& what, const sdbus::Error& error) {
    Logger().Warning("{0}: {1}", what, Describe(error));
    Report("Error~" + Field(what) + ": " + Describe(error));
}

// Tree and signals ------------------------------------------------------------------------------------

void BluezCentral::Refresh(std::function<void(bool)> then) {
    Proxy("/")
        .callMethodAsync("GetManagedObjects")
        .onInterface(kObjectManager)
        .uponReplyInvoke(
            [this, then = std::move(then)](const sdbus::Error* error, const ManagedObjects& objects) {
                if (error) {
                    Logger().Warning("No BlueZ on the bus: {0}", Describe(*error));
                    then(false);
                    return;
                }
                {
                    std::lock_guard lock(_mutex);
                    _tree.Clear();
                    for (const auto& [path, interfaces] : objects) _tree.Add(path, interfaces);
                    if (!_tree.Adapters().contains(_adapter))
                        _adapter = _tree.Adapters().empty() ? std::string() : _tree.Adapters().begin()->first;
                }
                then(true);
            });
}

void BluezCentral::OnObjectManagerSignal(sdbus::Message& message) {
    try {
        sdbus::ObjectPath path;
        message >> path;
        if (message.getMemberName() == "InterfacesAdded") {
            BluezObjectTree::Interfaces interfaces;
            message >> interfaces;
            bool device = false;
            {
                std::lock_guard lock(_mutex);
                _tree.Add(path, interfaces);
                if (_adapter.empty() && interfaces.contains(kAdapter)) _adapter = path;
                device = interfaces.contains(kDevice) && _scanning;
            }
            if (device) ReportDevice(path);
        } else if (message.getMemberName() == "InterfacesRemoved") {
            std::vector<std::string> interfaces;
            message >> interfaces;
            if (std::find(interfaces.begin(), interfaces.end(), kDevice) != interfaces.end())
                OnDeviceRemoved(path);
            if (std::find(interfaces.begin(), interfaces.end(), kAdapter) != interfaces.end())
                OnAdapterRemoved(path);
            std::lock_guard lock(_mutex);
            _tree.Remove(path, interfaces);
        }
    } catch (const sdbus::Error& error) {
        Logger().Warning("Ignored an object manager signal BlueZ sent: {0}", Describe(error));
    }
}

void BluezCentral::OnPropertiesChanged(sdbus::Message& message) {
    const std::string path = message.getPath();
    std::string interface;
    BluezObjectTree::Properties changed;
    try {
        message >> interface >> changed;
    } catch (const sdbus::Error& error) {
        Logger().Warning("Ignored a change of properties of {0}: {1}", path, Describe(error));
        return;
    }
    BluezObjectTree::Change change;
    std::optional<Subscription> subscription;
    {
        std::lock_guard lock(_mutex);
        change = _tree.Update(path, interface, changed);
        if (const auto found = _subscriptions.find(path);
            found != _subscriptions.end() && !found->second.acquired)
            subscription = found->second;
    }
    if (!change.refused.empty()) {
        Logger().Warning("Ignored {0} from {1}", change.refused, path);
        return;
    }
    if (interface == kDevice) OnDeviceChanged(path, change);
    if (change.value && subscription)
        Report("DidUpdateValueForCharacteristic~" + subscription->address + "~" + subscription->key + "~" +
               Kavu::Util::Base64::Encode(*change.value));
}

void BluezCentral::OnDeviceChanged(const std::string& path, const BluezObjectTree::Change& change) {
    std::string address;
    std::optional<LinkState> link;
    bool scanning;
    {
        std::lock_guard lock(_mutex);
        const BluezObjectTree::Device* device = _tree.FindDevice(path);
        if (!device) return;
        address = device->address;
        if (const auto found = _links.find(address); found != _links.end()) link = found->second;
        scanning = _scanning;
    }
    if (change.deviceSeen && scanning) ReportDevice(path);
    if (change.connected == false && link && link != LinkState::Connecting) {
        Logger().Debug("Lost the link to {0}", address);
        if (DropLink(address)) Report("DisconnectedPeripheral~" + address);
        return;
    }
    if (change.servicesResolved == true && link == LinkState::Resolving) ReportResolved(address, path);
}

void BluezCentral::OnDeviceRemoved(const std::string& path) {
    std::string address;
    {
        std::lock_guard lock(_mutex);
        if (const BluezObjectTree::Device* device = _tree.FindDevice(path)) address = device->address;
    }
    if (!address.empty() && DropLink(address)) {
        Logger().Warning("{0} went away", address);
        Report("DisconnectedPeripheral~" + address);
    }
}

void BluezCentral::OnAdapterRemoved(const std::string& path) {
    std::vector<std::string> lost;
    {
        std::lock_guard lock(_mutex);
        if (path != _adapter) return;
        _adapter.clear();
        _scanning = false;
        for (const auto& [address, state] : _links) lost.push_back(address);
    }
    Logger().Warning("The Bluetooth adapter {0} went away", path);
    Report("Error~the Bluetooth adapter " + Field(path) + " went away");
    for (const std::string& address : lost)
        if (DropLink(address)) Report("DisconnectedPeripheral~" + address);
}

// Adapter and discovery --------------------------------------------------------------------------------

void BluezCentral::Initialize() {
    Refresh([this](bool present) {
        if (!present) {
            Report("Error~no BlueZ on the bus");
            return;
        }
        std::string adapter;
        bool powered = false;
        {
            std::lock_guard lock(_mutex);
            adapter = _adapter;
            if (!adapter.empty()) powered = _tree.Adapters().at(adapter).powered;
        }
        if (adapter.empty()) {
            Report("Error~no Bluetooth adapter");
            return;
        }
        if (powered) {
            Report("Initialized");
            return;
        }
        Logger().Debug("Powering {0} on", adapter);
        Proxy(adapter)
            .callMethodAsync("Set")
            .onInterface(kProperties)
            .withArguments(std::string(kAdapter), std::string("Powered"), sdbus::Variant(true))
            .uponReplyInvoke([this, adapter](const sdbus::Error* error) {
                if (error)
                    ReportError("the Bluetooth adapter " + adapter + " is off and did not turn on", *error);
                else
                    Report("Initialized");
            });
    });
}

void BluezCentral::DeInitialize() {
    StopScan();
    Report("DeInitialized");
}

void BluezCentral::Scan(const std::vector<std::string>& services) {
    std::string adapter;
    {
        std::lock_guard lock(_mutex);
        adapter = _adapter;
        _scanServices.clear();
        for (const std::string& service : services) _scanServices.insert(Kavu::Util::Uuid::Full(service));
    }
    if (!adapter.empty()) {
        StartDiscovery(adapter, services);
        return;
    }
    // The adapter went away: one may have come back meanwhile.
    Refresh([this, services](bool) {
        std::string found;
        {
            std::lock_guard lock(_mutex);
            found = _adapter;
        }
        if (found.empty())
            Report("Error~no Bluetooth adapter to scan with");
        else
            StartDiscovery(found, services);
    });
}

void BluezCentral::StartDiscovery(const std::string& adapter, const std::vector<std::string>& services) {
    std::map<std::string, sdbus::Variant> filter{{"Transport", sdbus::Variant(std::string("le"))}};
    if (!services.empty()) filter.emplace("UUIDs", sdbus::Variant(services));
    // BlueZ scans with the filter set before StartDiscovery.
    Proxy(adapter)
        .callMethodAsync("SetDiscoveryFilter")
        .onInterface(kAdapter)
        .withArguments(filter)
        .uponReplyInvoke([this, adapter](const sdbus::Error* error) {
            if (error) {
                ReportError("setting the discovery filter failed", *error);
                return;
            }
            Proxy(adapter)
                .callMethodAsync("StartDiscovery")
                .onInterface(kAdapter)
                .uponReplyInvoke([this](const sdbus::Error* error) {
                    // This client's session already runs: the scan goes on with the new filter.
                    if (error && !Is(error, "org.bluez.Error.InProgress")) {
                        ReportError("starting discovery failed", *error);
                        return;
                    }
                    std::vector<std::string> known;
                    {
                        std::lock_guard lock(_mutex);
                        _scanning = true;
                        for (const auto& [path, device] : _tree.Devices())
                            if (device.adapter == _adapter) known.push_back(path);
                    }
                    for (const std::string& path : known) ReportDevice(path);
                });
        });
}

void BluezCentral::ReportDevice(const std::string& path) {
    std::string message;
    {
        std::lock_guard lock(_mutex);
        const BluezObjectTree::Device* device = _tree.FindDevice(path);
        if (!device || device->address.empty()) return;
        const bool wanted = _scanServices.empty() || std::any_of(device->uuids.begin(), device->uuids.end(),
                                                                 [&](const std::string& uuid) {
                                                                     return _scanServices.contains(uuid);
                                                                 });
        if (!wanted) return;
        message = "DiscoveredPeripheral~" + device->address + "~" + Field(device->name) + "~" +
                  std::to_string(device->rssi.value_or(0)) + "~" +
                  Kavu::Util::Base64::Encode(Advertisement(*device));
    }
    Report(std::move(message));
}

void BluezCentral::StopScan() {
    std::string adapter;
    {
        std::lock_guard lock(_mutex);
        if (!_scanning) return;
        _scanning = false;
        adapter = _adapter;
    }
    if (adapter.empty()) return;
    Proxy(adapter)
        .callMethodAsync("StopDiscovery")
        .onInterface(kAdapter)
        .uponReplyInvoke([](const sdbus::Error* error) {
            if (error) Logger().Debug("StopDiscovery: {0}", Describe(*error));
        });
}

// Links ------------------------------------------------------------------------------------------------

void BluezCentral::Connect(const std::string& address) {
    std::string path;
    {
        std::lock_guard lock(_mutex);
        path = _tree.DevicePath(address);
        if (!path.empty()) _links[address] = LinkState::Connecting;
    }
    if (path.empty()) {
        Report("Error~no device " + address + " to connect to");
        Report("DisconnectedPeripheral~" + address);
        return;
    }
    Logger().Debug("Connecting to {0}", address);
    Proxy(path)
        .callMethodAsync("Connect")
        .onInterface(kDevice)
        .withTimeout(kConnectTimeout)
        .uponReplyInvoke([this, address, path](const sdbus::Error* error) {
            bool resolved = false;
            {
                std::lock_guard lock(_mutex);
                const auto link = _links.find(address);
                // Disconnected, or gone, while BlueZ connected.
                if (link == _links.end()) return;
                if (error && !Is(error, "org.bluez.Error.AlreadyConnected")) {
                    _links.erase(link);
                } else {
                    const BluezObjectTree::Device* device = _tree.FindDevice(path);
                    resolved = device && device->servicesResolved;
                    link->second = LinkState::Resolving;
                }
            }
            if (error && !Is(error, "org.bluez.Error.AlreadyConnected")) {
                ReportError("connecting to " + address + " failed", *error);
                Report("DisconnectedPeripheral~" + address);
                return;
            }
            if (resolved) ReportResolved(address, path);
        });
}

void BluezCentral::ReportResolved(const std::string& address, const std::string& path) {
    {
        std::lock_guard lock(_mutex);
        const auto link = _links.find(address);
        if (link == _links.end() || link->second != LinkState::Resolving) return;
        link->second = LinkState::Connected;
    }
    // The GATT objects may have come before this client listened, or without a signal at all.
    Refresh([this, address, path](bool) {
        std::vector<std::string> messages{"ConnectedPeripheral~" + address};
        {
            std::lock_guard lock(_mutex);
            if (!_links.contains(address)) return;
            for (const auto& [servicePath, service] : _tree.ServicesOf(path)) {
                messages.push_back("DiscoveredService~" + address + "~" + service->uuid);
                for (const auto& [characteristicPath, characteristic] : _tree.CharacteristicsOf(servicePath))
                    messages.push_back("DiscoveredCharacteristic~" + address + "~" + service->uuid + "~" +
                                       characteristic->uuid);
            }
        }
        for (std::string& message : messages) Report(std::move(message));
    });
}

bool BluezCentral::DropLink(const std::string& address) {
    std::vector<std::string> acquired;
    bool had;
    {
        std::lock_guard lock(_mutex);
        had = _links.erase(address) > 0;
        for (auto it = _subscriptions.begin(); it != _subscriptions.end();) {
            if (it->second.address != address) {
                ++it;
                continue;
            }
            if (it->second.acquired) acquired.push_back(it->second.address + "~" + it->second.key);
            it = _subscriptions.erase(it);
        }
    }
    for (const std::string& key : acquired) _sockets->Remove(key);
    return had;
}

void BluezCentral::Disconnect(const std::string& address) {
    DropLink(address);
    std::string path;
    {
        std::lock_guard lock(_mutex);
        path = _tree.DevicePath(address);
    }
    if (path.empty()) {
        Report("DisconnectedPeripheral~" + address);
        return;
    }
    Proxy(path)
        .callMethodAsync("Disconnect")
        .onInterface(kDevice)
        .uponReplyInvoke([this, address](const sdbus::Error* error) {
            if (error && !Is(error, "org.bluez.Error.NotConnected"))
                Logger().Warning("Disconnecting {0}: {1}", address, Describe(*error));
            Report("DisconnectedPeripheral~" + address);
        });
}

void BluezCentral::DisconnectAll() {
    std::vector<std::string> addresses;
    {
        std::lock_guard lock(_mutex);
        for (const auto& [address, state] : _links) addresses.push_back(address);
    }
    for (const std::string& address : addresses) Disconnect(address);
}

void BluezCentral::RequestMtu(const std::string& address) {
    std::uint16_t mtu = 0;
    {
        std::lock_guard lock(_mutex);
        const std::string device = _tree.DevicePath(address);
        for (const auto& [servicePath, service] : _tree.ServicesOf(device))
            for (const auto& [path, characteristic] : _tree.CharacteristicsOf(servicePath))
                mtu = std::max(mtu, characteristic->mtu.value_or(0));
    }
    // BlueZ negotiates the MTU itself when it connects; this only reports what it got.
    Report("MtuChanged~" + address + "~" + std::to_string(mtu ? mtu : kDefaultMtu));
}

// Characteristics ---------------------------------------------------------------------------------------

std::string BluezCentral::CharacteristicPath(const std::string& address, const std::string& service,
                                             const std::string& characteristic) {
    std::string path;
    {
        std::lock_guard lock(_mutex);
        path = _tree.CharacteristicPath(_tree.DevicePath(address), service, characteristic);
    }
    if (path.empty())
        Report("Error~no characteristic " + characteristic + " of " + service + " on " + address);
    return path;
}

void BluezCentral::Subscribe(const std::string& address, const std::string& service,
                             const std::string& characteristic, const std::string& key) {
    const std::string path = CharacteristicPath(address, service, characteristic);
    if (path.empty()) return;
    bool acquirable;
    {
        std::lock_guard lock(_mutex);
        acquirable = _tree.FindCharacteristic(path)->acquirable;
    }
    if (!acquirable) {
        StartNotify(path, address, key);
        return;
    }
    Proxy(path)
        .callMethodAsync("AcquireNotify")
        .onInterface(kCharacteristic)
        .withArguments(std::map<std::string, sdbus::Variant>{})
        .uponReplyInvoke(
            [this, path, address, key](const sdbus::Error* error, sdbus::UnixFd socket, std::uint16_t mtu) {
                if (error) {
                    Logger().Debug("AcquireNotify on {0}: {1}; notifications come as values", path,
                                   Describe(*error));
                    StartNotify(path, address, key);
                    return;
                }
                Logger().Debug("Notifications of {0} on a socket, MTU {1}", path, mtu);
                {
                    std::lock_guard lock(_mutex);
                    _subscriptions[path] = {address, key, true};
                }
                Report("DidUpdateNotificationStateForCharacteristic~" + address + "~" + key);
                // After the answer: the first notification follows it.
                _sockets->Add(address + "~" + key, socket.release());
            });
}

void BluezCentral::StartNotify(const std::string& path, const std::string& address, const std::string& key) {
    Proxy(path)
        .callMethodAsync("StartNotify")
        .onInterface(kCharacteristic)
        .uponReplyInvoke([this, path, address, key](const sdbus::Error* error) {
            if (error) {
                ReportError("subscribing to " + key + " on " + address + " failed", *error);
                return;
            }
            {
                std::lock_guard lock(_mutex);
                _subscriptions[path] = {address, key, false};
            }
            Report("DidUpdateNotificationStateForCharacteristic~" + address + "~" + key);
        });
}

void BluezCentral::Unsubscribe(const std::string& address, const std::string& service,
                               const std::string& characteristic, const std::string& key) {
    const std::string path = CharacteristicPath(address, service, characteristic);
    if (path.empty()) return;
    std::optional<Subscription> subscription;
    {
        std::lock_guard lock(_mutex);
        if (const auto found = _subscriptions.find(path); found != _subscriptions.end()) {
            subscription = found->second;
            _subscriptions.erase(found);
        }
    }
    const std::string answer = "DidUpdateNotificationStateForCharacteristic~" + address + "~" + key;
    if (!subscription || subscription->acquired) {
        // Closing the socket ends the subscription.
        if (subscription) _sockets->Remove(address + "~" + key);
        Report(answer);
        return;
    }
    Proxy(path)
        .callMethodAsync("StopNotify")
        .onInterface(kCharacteristic)
        .uponReplyInvoke([this, answer, path](const sdbus::Error* error) {
            if (error) Logger().Warning("StopNotify on {0}: {1}", path, Describe(*error));
            Report(answer);
        });
}

void BluezCentral::Write(const std::string& address, const std::string& service,
                         const std::string& characteristic, std::vector<std::uint8_t> data,
                         bool withResponse) {
    const std::string path = CharacteristicPath(address, service, characteristic);
    if (path.empty()) return;
    const std::map<std::string, sdbus::Variant> options{
        {"type", sdbus::Variant(std::string(withResponse ? "request" : "command"))}};
    Proxy(path)
        .callMethodAsync("WriteValue")
        .onInterface(kCharacteristic)
        .withArguments(data, options)
        .uponReplyInvoke([this, address, characteristic](const sdbus::Error* error) {
            if (error)
                ReportError("writing " + characteristic + " on " + address + " failed", *error);
            else
                Report("DidWriteCharacteristic~" + characteristic);
        });
}

void BluezCentral::Read(const std::string& address, const std::string& service,
                        const std::string& characteristic, const std::string& key) {
    const std::string path = CharacteristicPath(address, service, characteristic);
    if (path.empty()) return;
    Proxy(path)
        .callMethodAsync("ReadValue")
        .onInterface(kCharacteristic)
        .withArguments(std::map<std::string, sdbus::Variant>{})
        .uponReplyInvoke(
            [this, address, key](const sdbus::Error* error, const std::vector<std::uint8_t>& value) {
                if (error)
                    ReportError("reading " + key + " on " + address + " failed", *error);
                else
                    Report("DidUpdateValueForCharacteristic~" + address + "~" + key + "~" +
                           Kavu::Util::Base64::Encode(value));
            });
}

void BluezCentral::Synchronize() {
    auto answered = std::make_shared<std::promise<void>>();
    std::future<void> done = answered->get_future();
    // BlueZ answers after everything it sent before; the event loop handles messages in order.
    Proxy("/")
        .callMethodAsync("Ping")
        .onInterface("org.freedesktop.DBus.Peer")
        .uponReplyInvoke([answered](const sdbus::Error*) { answered->set_value(); });
    done.wait_for(5s);
}
