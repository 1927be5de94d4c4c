/*
 * Runs the central role against BlueZ over D-Bus and reports the outcome as text messages with
 * fields separated by "~". Requests go out as asynchronous calls; replies and signals update an
 * object tree and a table of links by address, and lead to the next call or to a Report. One mutex
 * guards the tree, the links, the adapter path and the scan state, and it is released before a
 * call or report is made. Work on a single characteristic is passed to _characteristics once its
 * path is found. Where the tree may be out of date, Refresh loads it again first.
 */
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

using Connection = BluezConnection;

constexpr const char* kObjectManager = "org.freedesktop.DBus.ObjectManager";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";
constexpr const char* kAdapter = "org.bluez.Adapter1";
constexpr const char* kDevice = "org.bluez.Device1";
// BlueZ answers Connect once the link is up, which may take a while on a busy radio.
constexpr auto kConnectTimeout = 30s;
// The smallest ATT MTU: what a link has until something says more.
constexpr std::uint16_t kDefaultMtu = 23;

using ManagedObjects = std::map<sdbus::ObjectPath, BluezObjectTree::Interfaces>;

// The wanted services in the form AdvertisesAny is given. Being a set, it counts a repeated UUID
// once; an empty list gives an empty set.
std::set<std::string> FullForms(const std::vector<std::string>& uuids) {
    std::set<std::string> full;
    for (const std::string& uuid : uuids) full.insert(Kavu::Util::Uuid::Full(uuid));
    return full;
}

// The advertisement BlueZ has taken apart, put together again for the receiver: the complete local name
// and the maker's data, as advertising data structures.
std::vector<std::uint8_t> Advertisement(const BluezObjectTree::Device& device) {
    std::vector<std::uint8_t> bytes;
    auto structure = [&](std::uint8_t type, std::span<const std::uint8_t> data) {
        // An empty field gets no structure at all. The upper bound keeps the length byte at 253 +
        // 1 = 254 or less and the whole structure within 255 bytes, so the cast below does not cut
        // the length.
        if (data.empty() || data.size() > 253) return;
        // The length counts the type byte but not itself: a name of 4 bytes becomes 5, 0x09 and
        // the 4 characters, 6 bytes in total.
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
    // Allocated and never deleted, so a callback that logs while the program's statics are being
    // destroyed still finds a live logger.
    static auto* logger = new Kavu::KavuLogger("BluezCentral");
    return *logger;
}

BluezCentral::BluezCentral(const std::string& address, Post post)
    : _connection(address, std::move(post)), _characteristics(_connection) {
    // Before the first call: a signal sent while the tree loads is not missed.
    _connection.OnSignal(kObjectManager, "",
                         [this](sdbus::Message& message) { OnObjectManagerSignal(message); });
    _connection.OnSignal(kProperties, "PropertiesChanged",
                         [this](sdbus::Message& message) { OnPropertiesChanged(message); });
    // Only the departure is acted on. When BlueZ comes back, this handler reloads nothing; the
    // next Refresh fills the tree again.
    _connection.OnPresence([this](bool present) {
        if (!present) OnBluezGone();
    });
    _connection.Start();
}

BluezCentral::~BluezCentral() {
    // The callbacks capture this, so the connection is stopped while the tree, the links and the
    // mutex they use still exist.
    _connection.Stop();
}

// Tree and signals ------------------------------------------------------------------------------------

void BluezCentral::Refresh(std::function<void(bool)> then) {
    // Replaces the whole tree with BlueZ's current one and then runs the continuation. On an error
    // the old tree stays, so callers that ignore the flag go on with what was known before.
    _connection.Proxy("/")
        .callMethodAsync("GetManagedObjects")
        .onInterface(kObjectManager)
        .uponReplyInvoke(
            [this, then = std::move(then)](const sdbus::Error* error, const ManagedObjects& objects) {
                if (error) {
                    Logger().Warning("No BlueZ on the bus: {0}", Connection::Describe(*error));
                    then(false);
                    return;
                }
                {
                    std::lock_guard lock(_mutex);
                    // Cleared and refilled under one lock, so other threads do not see a
                    // half-filled tree.
                    _tree.Clear();
                    for (const auto& [path, interfaces] : objects) _tree.Add(path, interfaces);
                    // The adapter in use is kept as long as it still exists. Otherwise the first
                    // one in the map's order takes over, or the path becomes empty when there is
                    // none.
                    if (!_tree.Adapters().contains(_adapter))
                        _adapter = _tree.Adapters().empty() ? std::string() : _tree.Adapters().begin()->first;
                }
                // Called with the lock released, because the continuations take it themselves.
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
                // A new adapter is taken only while there is none, so plugging in a second one
                // does not move a running session to it.
                if (_adapter.empty() && interfaces.contains(kAdapter)) _adapter = path;
                // Decided under the lock but acted on after it, since ReportDevice locks again.
                device = interfaces.contains(kDevice) && _scanning;
            }
            if (device) ReportDevice(path);
        } else if (message.getMemberName() == "InterfacesRemoved") {
            std::vector<std::string> interfaces;
            message >> interfaces;
            // Both handlers run before the tree forgets the path: OnDeviceRemoved can get the
            // device's address only from the tree. They also take the lock themselves, so it is
            // locked here only afterwards.
            if (std::find(interfaces.begin(), interfaces.end(), kDevice) != interfaces.end())
                OnDeviceRemoved(path);
            if (std::find(interfaces.begin(), interfaces.end(), kAdapter) != interfaces.end())
                OnAdapterRemoved(path);
            std::lock_guard lock(_mutex);
            _tree.Remove(path, interfaces);
        }
    } catch (const sdbus::Error& error) {
        // Reading a message throws when its contents do not have the expected types. That signal
        // is dropped and the exception goes no further than this handler.
        Logger().Warning("Ignored an object manager signal BlueZ sent: {0}", Connection::Describe(error));
    }
}

void BluezCentral::OnPropertiesChanged(sdbus::Message& message) {
    const std::string path = message.getPath();
    std::string interface;
    BluezObjectTree::Properties changed;
    try {
        message >> interface >> changed;
    } catch (const sdbus::Error& error) {
        Logger().Warning("Ignored a change of properties of {0}: {1}", path, Connection::Describe(error));
        return;
    }
    BluezObjectTree::Change change;
    {
        std::lock_guard lock(_mutex);
        change = _tree.Update(path, interface, changed);
    }
    // A refused update goes no further: neither the link state nor a characteristic's value is
    // acted on.
    if (!change.refused.empty()) {
        Logger().Warning("Ignored {0} from {1}", change.refused, path);
        return;
    }
    if (interface == kDevice) OnDeviceChanged(path, change);
    if (change.value) _characteristics.OnValue(path, *change.value);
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
        // Copied out as an optional, so that having no link stays distinct from the states a link
        // can have.
        if (const auto found = _links.find(address); found != _links.end()) link = found->second;
        scanning = _scanning;
    }
    if (change.deviceSeen && scanning) ReportDevice(path);
    // While the link is still Connecting, a disconnect is left to the reply to Connect. Erasing
    // the link here would make that reply return early, and its error would go unreported.
    if (change.connected == false && link && link != LinkState::Connecting) {
        Logger().Debug("Lost the link to {0}", address);
        // Several paths can notice the same loss. Only the one whose DropLink really removed the
        // entry reports it, so the receiver hears of it once.
        if (DropLink(address)) _connection.Report("DisconnectedPeripheral~" + address);
        return;
    }
    // If the services are resolved while the state is still Connecting, nothing happens here; the
    // reply to Connect finds the flag in the tree instead.
    if (change.servicesResolved == true && link == LinkState::Resolving) ReportResolved(address, path);
}

void BluezCentral::OnDeviceRemoved(const std::string& path) {
    std::string address;
    {
        std::lock_guard lock(_mutex);
        if (const BluezObjectTree::Device* device = _tree.FindDevice(path)) address = device->address;
    }
    // A removed device that had no link passes silently, as when BlueZ forgets one that was merely
    // discovered.
    if (!address.empty() && DropLink(address)) {
        Logger().Warning("{0} went away", address);
        _connection.Report("DisconnectedPeripheral~" + address);
    }
}

void BluezCentral::OnAdapterRemoved(const std::string& path) {
    {
        std::lock_guard lock(_mutex);
        // The loss of an adapter that is not in use changes nothing here. For the one in use the
        // path is emptied, which makes Scan search for a replacement and Power do nothing.
        if (path != _adapter) return;
        _adapter.clear();
        _scanning = false;
    }
    Logger().Warning("The Bluetooth adapter {0} went away", path);
    _connection.Report("Error~the Bluetooth adapter " + Connection::Field(path) + " went away");
    DropAllLinks();
}

void BluezCentral::OnBluezGone() {
    {
        std::lock_guard lock(_mutex);
        // The tree can be cleared first because DropAllLinks goes by the addresses in the link
        // table and needs no device objects.
        _tree.Clear();
        _adapter.clear();
        _scanning = false;
    }
    Logger().Warning("BlueZ left the bus");
    _connection.Report("Error~BlueZ left the bus");
    DropAllLinks();
}

void BluezCentral::DropAllLinks() {
    for (const std::string& address : LinkedAddresses())
        if (DropLink(address)) _connection.Report("DisconnectedPeripheral~" + address);
}

// Returns a copy, because the callers' loops erase links and take the lock as they go.
std::vector<std::string> BluezCentral::LinkedAddresses() {
    std::lock_guard lock(_mutex);
    std::vector<std::string> addresses;
    for (const auto& [address, state] : _links) addresses.push_back(address);
    return addresses;
}

// Adapter and discovery --------------------------------------------------------------------------------

void BluezCentral::Initialize() {
    // The tree is loaded first because the adapter and its power state are read from it. Each way
    // through ends in a single message, Initialized or an Error.
    Refresh([this](bool present) {
        if (!present) {
            _connection.Report("Error~no BlueZ on the bus");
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
            _connection.Report("Error~no Bluetooth adapter");
            return;
        }
        if (powered) {
            _connection.Report("Initialized");
            return;
        }
        Logger().Debug("Powering {0} on", adapter);
        // Initialized waits for BlueZ to confirm the power change, so whoever hears it has an
        // adapter that is on.
        _connection.Proxy(adapter)
            .callMethodAsync("Set")
            .onInterface(kProperties)
            .withArguments(std::string(kAdapter), std::string("Powered"), sdbus::Variant(true))
            .uponReplyInvoke([this, adapter](const sdbus::Error* error) {
                if (error)
                    _connection.ReportError(
                        "the Bluetooth adapter " + adapter + " is off and did not turn on", *error);
                else
                    _connection.Report("Initialized");
            });
    });
}

void BluezCentral::DeInitialize() {
    // The stop is only requested: DeInitialized goes out without waiting for BlueZ's reply. Links
    // are left as they are; DisconnectAll is what ends them.
    StopScan();
    _connection.Report("DeInitialized");
}

void BluezCentral::Scan(const std::vector<std::string>& services) {
    std::string adapter;
    {
        std::lock_guard lock(_mutex);
        adapter = _adapter;
        // Kept for ReportDevice, which checks every device against it. It is replaced before
        // discovery starts, so the first results are already judged by the new list.
        _scanServices = FullForms(services);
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
            _connection.Report("Error~no Bluetooth adapter to scan with");
        else
            StartDiscovery(found, services);
    });
}

void BluezCentral::StartDiscovery(const std::string& adapter, const std::vector<std::string>& services) {
    std::map<std::string, sdbus::Variant> filter{{"Transport", sdbus::Variant(std::string("le"))}};
    // Without services the UUIDs entry is left out, and the filter restricts nothing but the
    // transport.
    if (!services.empty()) filter.emplace("UUIDs", sdbus::Variant(services));
    // BlueZ scans with the filter set before StartDiscovery.
    _connection.Proxy(adapter)
        .callMethodAsync("SetDiscoveryFilter")
        .onInterface(kAdapter)
        .withArguments(filter)
        .uponReplyInvoke([this, adapter](const sdbus::Error* error) {
            // Discovery is started from this reply and not beside the first call, so a filter
            // BlueZ rejects ends in an Error and no scan.
            if (error) {
                _connection.ReportError("setting the discovery filter failed", *error);
                return;
            }
            _connection.Proxy(adapter)
                .callMethodAsync("StartDiscovery")
                .onInterface(kAdapter)
                .uponReplyInvoke([this](const sdbus::Error* error) { OnDiscoveryStarted(error); });
        });
}

void BluezCentral::OnDiscoveryStarted(const sdbus::Error* error) {
    // This client's session already runs: the scan goes on with the new filter.
    if (error && !Connection::Is(error, "org.bluez.Error.InProgress")) {
        _connection.ReportError("starting discovery failed", *error);
        return;
    }
    std::vector<std::string> known;
    {
        std::lock_guard lock(_mutex);
        // Raised only after BlueZ has agreed. Until then, added devices and property changes
        // update the tree but are not reported.
        _scanning = true;
        // BlueZ announces only objects that are new to it, so devices it already had must be
        // reported from the tree. Those of other adapters are passed over.
        for (const auto& [path, device] : _tree.Devices())
            if (device.adapter == _adapter) known.push_back(path);
    }
    // The paths were copied because ReportDevice takes the lock for each of them.
    for (const std::string& path : known) ReportDevice(path);
}

void BluezCentral::ReportDevice(const std::string& path) {
    std::string message;
    {
        std::lock_guard lock(_mutex);
        const BluezObjectTree::Device* device = _tree.FindDevice(path);
        // The path was noted under an earlier lock, so the device may be gone by now.
        if (!device || device->address.empty()) return;
        if (!device->AdvertisesAny(_scanServices)) return;
        // An unknown RSSI is sent as 0. For the name "Band" without maker's data, the
        // advertisement is 05 09 42 61 6E 64, which is BQlCYW5k in standard Base64.
        message = "DiscoveredPeripheral~" + device->address + "~" + Connection::Field(device->name) + "~" +
                  std::to_string(device->rssi.value_or(0)) + "~" +
                  Kavu::Util::Base64::Encode(Advertisement(*device));
    }
    _connection.Report(std::move(message));
}

void BluezCentral::StopScan() {
    std::string adapter;
    {
        std::lock_guard lock(_mutex);
        // A second StopScan, or one without a scan, sends nothing to BlueZ.
        if (!_scanning) return;
        // Lowered before BlueZ replies, so devices that still come in meanwhile are no longer
        // reported.
        _scanning = false;
        adapter = _adapter;
    }
    if (adapter.empty()) return;
    _connection.Proxy(adapter)
        .callMethodAsync("StopDiscovery")
        .onInterface(kAdapter)
        .uponReplyInvoke([](const sdbus::Error* error) {
            // Only logged: for the caller the scan is over either way.
            if (error) Logger().Debug("StopDiscovery: {0}", Connection::Describe(*error));
        });
}

void BluezCentral::RetrieveConnected(const std::vector<std::string>& services) {
    // BlueZ may have connected them for another client, unannounced to this one.
    Refresh([this, wanted = FullForms(services)](bool) {
        // Built under the lock, while the device references hold, and sent after it is released.
        std::vector<std::string> messages;
        {
            std::lock_guard lock(_mutex);
            for (const auto& [path, device] : _tree.Devices())
                if (device.connected && device.AdvertisesAny(wanted))
                    messages.push_back("RetrievedConnectedPeripheral~" + device.address + "~" +
                                       Connection::Field(device.name));
        }
        for (std::string& message : messages) _connection.Report(std::move(message));
    });
}

void BluezCentral::Power(bool on) {
    std::string adapter;
    {
        std::lock_guard lock(_mutex);
        adapter = _adapter;
    }
    if (adapter.empty()) return;
    _connection.Proxy(adapter)
        .callMethodAsync("Set")
        .onInterface(kProperties)
        .withArguments(std::string(kAdapter), std::string("Powered"), sdbus::Variant(on))
        .uponReplyInvoke([this, adapter, on](const sdbus::Error* error) {
            // Only a failure is reported; success sends no message of its own.
            if (error)
                _connection.ReportError("turning " + adapter + (on ? " on" : " off") + " failed", *error);
        });
}

// Links ------------------------------------------------------------------------------------------------

void BluezCentral::Connect(const std::string& address) {
    if (!ConnectKnown(address))
        // BlueZ may know the device before this client heard of it.
        Refresh([this, address](bool) {
            if (ConnectKnown(address)) return;
            // An Error followed by DisconnectedPeripheral is the same pair a failed Connect call
            // ends with, so the receiver can treat both alike.
            _connection.Report("Error~no device " + address + " to connect to");
            _connection.Report("DisconnectedPeripheral~" + address);
        });
}

// Returns false, with nothing changed, when the tree has no such device. True means only that the
// call is under way; its outcome comes through messages.
bool BluezCentral::ConnectKnown(const std::string& address) {
    std::string path;
    {
        std::lock_guard lock(_mutex);
        path = _tree.DevicePath(address);
        if (path.empty()) return false;
        // Entered before the call goes out, because the reply takes a missing entry as a sign that
        // the link was dropped meanwhile. An existing link goes back to Connecting too, so
        // connecting again reports its services anew.
        _links[address] = LinkState::Connecting;
    }
    Logger().Debug("Connecting to {0}", address);
    _connection.Proxy(path)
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
                // AlreadyConnected counts as success: the link is there, perhaps made by another
                // client, and only the services remain to be reported.
                if (error && !Connection::Is(error, "org.bluez.Error.AlreadyConnected")) {
                    _links.erase(link);
                } else {
                    const BluezObjectTree::Device* device = _tree.FindDevice(path);
                    // Read in the same locked section that sets Resolving. A signal that the
                    // services are resolved has either reached the tree already and shows here, or
                    // comes later and finds the state Resolving, so neither order loses it.
                    resolved = device && device->servicesResolved;
                    link->second = LinkState::Resolving;
                }
            }
            if (error && !Connection::Is(error, "org.bluez.Error.AlreadyConnected")) {
                _connection.ReportError("connecting to " + address + " failed", *error);
                _connection.Report("DisconnectedPeripheral~" + address);
                return;
            }
            if (resolved) ReportResolved(address, path);
        });
    return true;
}

void BluezCentral::ReportResolved(const std::string& address, const std::string& path) {
    {
        std::lock_guard lock(_mutex);
        const auto link = _links.find(address);
        // Both the reply to Connect and a property change can lead here. The step from Resolving
        // to Connected, made under the lock, lets just one of them through, so the services are
        // reported once.
        if (link == _links.end() || link->second != LinkState::Resolving) return;
        link->second = LinkState::Connected;
    }
    // The GATT objects may have come before this client listened, or without a signal at all.
    Refresh([this, address, path](bool) {
        // The connection is announced first, then each service directly followed by its
        // characteristics.
        std::vector<std::string> messages{"ConnectedPeripheral~" + address};
        {
            std::lock_guard lock(_mutex);
            // The link may have been dropped during the refresh; announcing it as connected would
            // then be out of date.
            if (!_links.contains(address)) return;
            for (const auto& [servicePath, service] : _tree.ServicesOf(path)) {
                messages.push_back("DiscoveredService~" + address + "~" + service->uuid);
                for (const auto& [characteristicPath, characteristic] : _tree.CharacteristicsOf(servicePath))
                    messages.push_back("DiscoveredCharacteristic~" + address + "~" + service->uuid + "~" +
                                       characteristic->uuid);
            }
        }
        for (std::string& message : messages) _connection.Report(std::move(message));
    });
}

bool BluezCentral::DropLink(const std::string& address) {
    bool had;
    {
        std::lock_guard lock(_mutex);
        // The result tells the caller whether there was a link to lose, which is how double
        // reports are avoided.
        had = _links.erase(address) > 0;
    }
    // Done whether or not there was a link, and outside this class's lock.
    _characteristics.Forget(address);
    return had;
}

void BluezCentral::Disconnect(const std::string& address) {
    // Dropped before BlueZ is asked, so the property change that follows finds no link and reports
    // nothing. The message then comes from this method alone.
    DropLink(address);
    std::string path;
    {
        std::lock_guard lock(_mutex);
        path = _tree.DevicePath(address);
    }
    if (path.empty()) {
        _connection.Report("DisconnectedPeripheral~" + address);
        return;
    }
    _connection.Proxy(path)
        .callMethodAsync("Disconnect")
        .onInterface(kDevice)
        .uponReplyInvoke([this, address](const sdbus::Error* error) {
            // NotConnected is the state the caller wanted. Other errors are logged, and
            // DisconnectedPeripheral is sent all the same, so the caller is not left waiting for
            // an answer.
            if (error && !Connection::Is(error, "org.bluez.Error.NotConnected"))
                Logger().Warning("Disconnecting {0}: {1}", address, Connection::Describe(*error));
            _connection.Report("DisconnectedPeripheral~" + address);
        });
}

void BluezCentral::DisconnectAll() {
    for (const std::string& address : LinkedAddresses()) Disconnect(address);
}

void BluezCentral::RequestMtu(const std::string& address) {
    std::uint16_t mtu = 0;
    {
        std::lock_guard lock(_mutex);
        // The largest MTU among the device's characteristics counts: with one unset and two at 247
        // the answer is 247. If none has a value, mtu stays 0 and kDefaultMtu, 23, is reported.
        const std::string device = _tree.DevicePath(address);
        for (const auto& [servicePath, service] : _tree.ServicesOf(device))
            for (const auto& [path, characteristic] : _tree.CharacteristicsOf(servicePath))
                mtu = std::max(mtu, characteristic->mtu.value_or(0));
    }
    // BlueZ negotiates the MTU itself when it connects; this only reports what it got.
    _connection.Report("MtuChanged~" + address + "~" + std::to_string(mtu ? mtu : kDefaultMtu));
}

// Characteristics ---------------------------------------------------------------------------------------

std::string BluezCentral::CharacteristicPath(const std::string& address, const std::string& service,
                                             const std::string& characteristic, bool* acquirable) {
    std::string path;
    {
        std::lock_guard lock(_mutex);
        path = _tree.CharacteristicPath(_tree.DevicePath(address), service, characteristic);
        // Written only when the characteristic was found and the caller passed a pointer;
        // otherwise the caller's value stays. The path comes from the same tree under the same
        // lock, so the lookup refers to an object that is still there.
        if (!path.empty() && acquirable) *acquirable = _tree.FindCharacteristic(path)->acquirable;
    }
    if (path.empty())
        _connection.Report("Error~no characteristic " + characteristic + " of " + service + " on " + address);
    // An empty path means the Error has been reported already, so callers simply stop.
    return path;
}

void BluezCentral::Subscribe(const std::string& address, const std::string& service,
                             const std::string& characteristic, const std::string& key) {
    bool acquirable = false;
    const std::string path = CharacteristicPath(address, service, characteristic, &acquirable);
    // The lock is free again here: _characteristics gets the path and the flag as copies and does
    // not depend on the tree staying as it was.
    if (!path.empty()) _characteristics.Subscribe(path, acquirable, address, key);
}

void BluezCentral::Unsubscribe(const std::string& address, const std::string& service,
                               const std::string& characteristic, const std::string& key) {
    const std::string path = CharacteristicPath(address, service, characteristic);
    if (!path.empty()) _characteristics.Unsubscribe(path, address, key);
}

void BluezCentral::Write(const std::string& address, const std::string& service,
                         const std::string& characteristic, std::vector<std::uint8_t> data,
                         bool withResponse) {
    const std::string path = CharacteristicPath(address, service, characteristic);
    // The bytes are moved along, and the characteristic's UUID is passed beside its path.
    if (!path.empty()) _characteristics.Write(path, address, characteristic, std::move(data), withResponse);
}

void BluezCentral::Read(const std::string& address, const std::string& service,
                        const std::string& characteristic, const std::string& key) {
    const std::string path = CharacteristicPath(address, service, characteristic);
    if (!path.empty()) _characteristics.Read(path, address, key);
}

void BluezCentral::Synchronize() {
    // Shared with the reply handler: if the wait below runs out and this method returns, a late
    // reply still has a promise to set.
    auto answered = std::make_shared<std::promise<void>>();
    std::future<void> done = answered->get_future();
    // BlueZ answers after everything it sent before; the event loop handles messages in order.
    _connection.Proxy("/")
        .callMethodAsync("Ping")
        .onInterface("org.freedesktop.DBus.Peer")
        .uponReplyInvoke([answered](const sdbus::Error*) { answered->set_value(); });
    // Blocks the caller for at most five seconds. The result is not looked at, so Drain runs even
    // when no answer came in time.
    done.wait_for(5s);
    // Then the notifications BlueZ wrote to sockets before it answered.
    _characteristics.Drain();
}
