/*
 * Exports a Bluetooth adapter object on D-Bus and maps its methods and properties to the virtual
 * radio. Clients are told apart by bus name, each with its own filter and discovery session in
 * _clients. RescanLocked merges the running sessions into the single scan the radio performs, and
 * Wants tells whether a report suits at least one of them. The state changes under _mutex, and
 * property signals go out after it is released.
 */
#include "sim/platform/linux/BluezAdapter.h"

#include <algorithm>

#include "sim/platform/linux/BluezNames.h"
#include "sim/radio/AdvertisingData.h"
#include "util/CopyUnder.h"
#include "util/Uuid.h"

namespace Kavu::Sim {

using namespace BluezNames;

namespace {

sdbus::Error InvalidArguments() {
    return sdbus::Error(kInvalidArguments, "Invalid arguments in method call");
}

}  // namespace

BluezAdapter::BluezAdapter(sdbus::IConnection& connection, std::shared_ptr<Radio> radio,
                           std::function<bool(const std::string&)> removeDevice)
    : _connection(connection), _radio(std::move(radio)), _removeDevice(std::move(removeDevice)) {
    _object = sdbus::createObject(_connection, kPath);
    auto& o = *_object;
    o.registerMethod("StartDiscovery").onInterface(kAdapter).implementedAs([this] { StartDiscovery(); });
    o.registerMethod("StopDiscovery").onInterface(kAdapter).implementedAs([this] { StopDiscovery(); });
    o.registerMethod("SetDiscoveryFilter")
        .onInterface(kAdapter)
        .withInputParamNames("properties")
        .implementedAs([this](const Filter& filter) { SetDiscoveryFilter(filter); });
    o.registerMethod("GetDiscoveryFilters").onInterface(kAdapter).implementedAs([] {
        return std::vector<std::string>{"UUIDs", "RSSI", "Transport", "DuplicateData", "Pattern"};
    });
    o.registerMethod("RemoveDevice")
        .onInterface(kAdapter)
        .withInputParamNames("device")
        .implementedAs([this](const sdbus::ObjectPath& device) {
            // An sdbus::Error thrown by a handler goes back to the client as a D-Bus error reply,
            // as do those thrown by the methods below.
            if (!_removeDevice(device)) throw sdbus::Error(kDoesNotExist, "Does Not Exist");
        });
    o.registerProperty("Address").onInterface(kAdapter).withGetter([] { return std::string(kAddress); });
    o.registerProperty("AddressType").onInterface(kAdapter).withGetter([] { return std::string("public"); });
    o.registerProperty("Name").onInterface(kAdapter).withGetter([] { return std::string("kavu-sim"); });
    o.registerProperty("Alias").onInterface(kAdapter).withGetter([] { return std::string("kavu-sim"); });
    o.registerProperty("Powered")
        .onInterface(kAdapter)
        .withGetter([this] { return Powered(); })
        .withSetter([this](const bool& powered) { SetPowered(powered); });
    o.registerProperty("Discovering").onInterface(kAdapter).withGetter([this] { return Discovering(); });
    o.registerProperty("Discoverable").onInterface(kAdapter).withGetter([] { return false; });
    o.registerProperty("Pairable").onInterface(kAdapter).withGetter([] { return false; });
    o.registerProperty("UUIDs").onInterface(kAdapter).withGetter([] { return std::vector<std::string>{}; });
    // Puts the interface on the bus, so the registrations have to come before it.
    o.finishRegistration();
}

BluezAdapter::~BluezAdapter() {
    // The bus object goes first, so that no new call reaches the adapter while it is being taken
    // down.
    _object.reset();
    std::lock_guard lock(_mutex);
    if (_discovering) _radio->StopScan();
}

bool BluezAdapter::Powered() const {
    return Util::CopyUnder(_mutex, _powered);
}

bool BluezAdapter::Discovering() const {
    return Util::CopyUnder(_mutex, _discovering);
}

std::string BluezAdapter::Sender() const {
    // There is a current message only while a bus call is being handled, so the methods ask for
    // the sender from inside their handlers. Otherwise the name is empty.
    const sdbus::Message* message = _object->getCurrentlyProcessedMessage();
    return message ? message->getSender() : std::string();
}

// Starts from an empty filter, so a key left out of the call is cleared and not kept from an
// earlier one. A known key with the wrong type fails its branch and falls through to the last one:
// an RSSI sent as a 32-bit integer is refused as invalid arguments.
BluezAdapter::ClientFilter BluezAdapter::Parse(const Filter& filter) {
    ClientFilter parsed;
    for (const auto& [key, value] : filter) {
        if (key == "UUIDs" && value.containsValueOfType<std::vector<std::string>>()) {
            // Matches compares UUIDs as exact text, so they are brought to one form here.
            for (const std::string& uuid : value.get<std::vector<std::string>>())
                parsed.uuids.push_back(Util::Uuid::Full(uuid));
        } else if (key == "Pattern" && value.containsValueOfType<std::string>()) {
            parsed.pattern = value.get<std::string>();
        } else if (key == "RSSI" && value.containsValueOfType<std::int16_t>()) {
            parsed.rssi = value.get<std::int16_t>();
        } else if (key == "Transport" && value.containsValueOfType<std::string>()) {
            const std::string transport = value.get<std::string>();
            // The transport is checked but not stored, so bredr is accepted and matches the same
            // reports as le.
            if (transport != "le" && transport != "auto" && transport != "bredr") throw InvalidArguments();
        } else if (!((key == "DuplicateData" || key == "Discoverable") &&
                     value.containsValueOfType<bool>()) &&
                   !(key == "Pathloss" && value.containsValueOfType<std::uint16_t>())) {
            throw InvalidArguments();
        }
    }
    return parsed;
}

// All the conditions given must hold. With an RSSI limit of -70, a report at -70 passes and one at
// -80 does not. The pattern is a prefix of either the address or the name, and one shared UUID is
// enough.
bool BluezAdapter::Matches(const ClientFilter& filter, const AdvertisementReport& report,
                           const std::vector<std::string>& advertised) {
    if (filter.rssi && report.rssi < *filter.rssi) return false;
    if (!filter.pattern.empty() && !report.address.starts_with(filter.pattern) &&
        !report.name.starts_with(filter.pattern))
        return false;
    if (filter.uuids.empty()) return true;
    return std::any_of(filter.uuids.begin(), filter.uuids.end(), [&](const std::string& uuid) {
        return std::find(advertised.begin(), advertised.end(), uuid) != advertised.end();
    });
}

bool BluezAdapter::Wants(const AdvertisementReport& report) const {
    // Depends on the report alone, so it is worked out before the lock is taken.
    const auto advertised = AdvertisingData::ServiceUuids(report.bytes);
    std::lock_guard lock(_mutex);
    return std::any_of(_clients.begin(), _clients.end(), [&](const auto& client) {
        return client.second.discovering && Matches(client.second.filter, report, advertised);
    });
}

// Needs _mutex held. Returns whether discovery as a whole went on or off, which is when the
// Discovering property changes.
bool BluezAdapter::RescanLocked() {
    std::vector<std::string> services;
    bool any = false;
    bool everything = false;
    for (const auto& [name, client] : _clients) {
        if (!client.discovering) continue;
        any = true;
        // A session without UUIDs wants every service, and an empty list asks the radio for just
        // that. If one client names service A and another names none, the merged list is emptied,
        // and Matches narrows the reports for each client again.
        everything = everything || client.filter.uuids.empty();
        for (const std::string& uuid : client.filter.uuids)
            if (std::find(services.begin(), services.end(), uuid) == services.end()) services.push_back(uuid);
    }
    if (everything) services.clear();
    // Also called when a scan is already running, to give the radio the new list. StopScan is
    // called only if a scan had been started.
    if (any)
        _radio->StartScan(std::move(services));
    else if (_discovering)
        _radio->StopScan();
    const bool changed = any != _discovering;
    _discovering = any;
    return changed;
}

// Must be called without _mutex: emitting the signal reads the property through its getter, which
// takes that lock.
void BluezAdapter::EmitDiscovering(bool changed) {
    if (changed) _object->emitPropertiesChangedSignal(kAdapter, {"Discovering"});
}

void BluezAdapter::StartDiscovery() {
    const std::string sender = Sender();
    bool changed;
    {
        std::lock_guard lock(_mutex);
        if (!_powered) throw sdbus::Error(kNotReady, "Resource Not Ready");
        // Creates the entry on first use, so a client can start without having set a filter. A
        // second start by the same client is refused, while another client's start joins the scan.
        Client& client = _clients[sender];
        if (client.discovering) throw sdbus::Error(kInProgress, "Operation already in progress");
        client.discovering = true;
        changed = RescanLocked();
    }
    EmitDiscovering(changed);
}

void BluezAdapter::StopDiscovery() {
    const std::string sender = Sender();
    bool changed;
    {
        std::lock_guard lock(_mutex);
        // Looks up without creating an entry. After a stop the entry stays, so the client's filter
        // still applies to its next start.
        const auto found = _clients.find(sender);
        if (found == _clients.end() || !found->second.discovering)
            throw sdbus::Error(kFailed, "No discovery started");
        found->second.discovering = false;
        changed = RescanLocked();
    }
    EmitDiscovering(changed);
}

void BluezAdapter::SetDiscoveryFilter(const Filter& filter) {
    // Parsed before any state is touched, so an invalid filter throws and leaves the previous one
    // in force.
    const ClientFilter parsed = Parse(filter);
    const std::string sender = Sender();
    std::lock_guard lock(_mutex);
    // A filter may come before discovery; it then waits in the new entry. The rescan's result is
    // not needed below, as this client is discovering before and after, so the property cannot
    // change.
    Client& client = _clients[sender];
    client.filter = parsed;
    // A running session takes the new filter at once.
    if (client.discovering) RescanLocked();
}

void BluezAdapter::Forget(const std::string& clientName) {
    bool changed;
    {
        std::lock_guard lock(_mutex);
        // Removes the client's filter together with its session; an unknown name leaves the radio
        // alone. The scan stops only if no other client is discovering.
        if (_clients.erase(clientName) == 0) return;
        changed = RescanLocked();
    }
    EmitDiscovering(changed);
}

void BluezAdapter::SetPowered(bool powered) {
    bool changed;
    bool discoveryChanged = false;
    {
        std::lock_guard lock(_mutex);
        changed = powered != _powered;
        _powered = powered;
        if (!powered) {
            // Sessions end but filters stay. Powering on again does not resume them: each client
            // has to call StartDiscovery anew.
            for (auto& [name, client] : _clients) client.discovering = false;
            discoveryChanged = RescanLocked();
        }
    }
    // Runs on every switch to off, even when the adapter was off already, whereas the signals
    // below are sent only for real changes.
    if (!powered) _radio->DisconnectAll();
    if (changed) _object->emitPropertiesChangedSignal(kAdapter, {"Powered"});
    EmitDiscovering(discoveryChanged);
}

}  // namespace Kavu::Sim
