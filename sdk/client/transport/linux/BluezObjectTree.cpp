/*
 * Keeps four maps from object path to record, one for each BlueZ interface named below, and
 * answers lookups from them without asking the bus. Add and Update pass property maps through the
 * same Read helpers, which touch a field only when its property is present with the expected type,
 * so a partial change merges into what is already known. Update also reports what the change
 * meant, for the caller to act on. Objects refer to each other by path (characteristic to service
 * to device), and the lookups join the maps over those paths.
 */
#include "sdk/client/transport/linux/BluezObjectTree.h"

#include <sdbus-c++/sdbus-c++.h>

#include <algorithm>

#include "util/AsciiCase.h"
#include "util/Uuid.h"

namespace {

constexpr std::string_view kAdapter = "org.bluez.Adapter1";
constexpr std::string_view kDevice = "org.bluez.Device1";
constexpr std::string_view kService = "org.bluez.GattService1";
constexpr std::string_view kCharacteristic = "org.bluez.GattCharacteristic1";

// UUIDs are lowered when stored, so lookups can compare them with plain equality; addresses are
// stored as received and lowered at comparison.
std::string Lower(std::string_view text) {
    return Kavu::Util::LowerAscii(text);
}

// Reads a property of type T into out; false when it is absent or of another type.
template <class T>
bool Read(const BluezObjectTree::Properties& properties, const std::string& name, T& out) {
    const auto found = properties.find(name);
    // The type is checked before get, so a mismatch gives false instead of an exception. On false,
    // out keeps its old value, which the callers rely on to merge partial updates.
    if (found == properties.end() || !found->second.containsValueOfType<T>()) return false;
    out = found->second.get<T>();
    return true;
}

std::vector<std::string> LowerAll(std::vector<std::string> texts) {
    for (std::string& text : texts) text = Lower(text);
    return texts;
}

// The first maker's data as an advertisement carries it: the company identifier, little endian, first.
bool ReadManufacturerData(const BluezObjectTree::Properties& properties, std::vector<std::uint8_t>& out) {
    std::map<std::uint16_t, sdbus::Variant> makers;
    if (!Read(properties, "ManufacturerData", makers) || makers.empty()) return false;
    // The map is ordered by company identifier, so with several makers the lowest identifier is
    // taken, whatever order they arrived in.
    const auto& [company, data] = *makers.begin();
    // Assigning replaces the data of an earlier advertisement. Company 0x1234 gives 34 12, and the
    // maker's bytes follow.
    out = {static_cast<std::uint8_t>(company & 0xff), static_cast<std::uint8_t>(company >> 8)};
    // A payload of another type leaves just the two identifier bytes, and the result is still
    // true.
    if (data.containsValueOfType<std::vector<std::uint8_t>>()) {
        const auto bytes = data.get<std::vector<std::uint8_t>>();
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return true;
}

// Serves both a full property set and a partial change: what is absent from properties stays as it
// was in device.
void ReadDevice(const BluezObjectTree::Properties& properties, BluezObjectTree::Device& device) {
    sdbus::ObjectPath adapter;
    if (Read(properties, "Adapter", adapter)) device.adapter = adapter;
    Read(properties, "Address", device.address);
    // Alias stands in for an absent name (BlueZ makes it from the address then).
    if (!Read(properties, "Name", device.name) && device.name.empty()) Read(properties, "Alias", device.name);
    if (Read(properties, "UUIDs", device.uuids)) device.uuids = LowerAll(std::move(device.uuids));
    // Read needs the exact D-Bus type, a signed 16-bit integer, so the value goes through a local
    // before it fills the optional. A change without RSSI keeps the last reading.
    std::int16_t rssi = 0;
    if (Read(properties, "RSSI", rssi)) device.rssi = rssi;
    ReadManufacturerData(properties, device.manufacturerData);
    Read(properties, "Connected", device.connected);
    Read(properties, "ServicesResolved", device.servicesResolved);
}

void ReadCharacteristic(const BluezObjectTree::Properties& properties, BluezObjectTree::Characteristic& out) {
    sdbus::ObjectPath service;
    if (Read(properties, "Service", service)) out.service = service;
    if (Read(properties, "UUID", out.uuid)) out.uuid = Lower(out.uuid);
    Read(properties, "Flags", out.flags);
    std::uint16_t mtu = 0;
    if (Read(properties, "MTU", mtu)) out.mtu = mtu;
    // The presence of the property counts, not its value. Once true it stays true, because a later
    // partial change usually will not list the property again.
    out.acquirable = out.acquirable || properties.contains("NotifyAcquired");
}

}  // namespace

// The uuids are lower case already, so services must be too: the comparison is exact.
bool BluezObjectTree::Device::AdvertisesAny(const std::set<std::string>& services) const {
    return services.empty() || std::any_of(uuids.begin(), uuids.end(),
                                           [&](const std::string& uuid) { return services.contains(uuid); });
}

void BluezObjectTree::Add(const std::string& path, const Interfaces& interfaces) {
    // One object can carry several interfaces, and each goes to its own map under the same path.
    // Interfaces not named here are skipped.
    for (const auto& [interface, properties] : interfaces) {
        if (interface == kAdapter) {
            // Indexing creates the record even when Powered is missing or unreadable, so the
            // adapter is then listed as not powered.
            Read(properties, "Powered", _adapters[path].powered);
        } else if (interface == kDevice) {
            // For a path already known this merges into the existing record instead of replacing
            // it.
            ReadDevice(properties, _devices[path]);
        } else if (interface == kService) {
            Service& service = _services[path];
            sdbus::ObjectPath device;
            if (Read(properties, "Device", device)) service.device = device;
            if (Read(properties, "UUID", service.uuid)) service.uuid = Lower(service.uuid);
        } else if (interface == kCharacteristic) {
            ReadCharacteristic(properties, _characteristics[path]);
        }
    }
}

void BluezObjectTree::Remove(const std::string& path, const std::vector<std::string>& interfaces) {
    // Only the maps of the lost interfaces are touched, and erasing an unknown path does nothing.
    // Services and characteristics of a removed device have paths of their own and stay until they
    // are removed themselves.
    for (const std::string& interface : interfaces) {
        if (interface == kAdapter) _adapters.erase(path);
        if (interface == kDevice) _devices.erase(path);
        if (interface == kService) _services.erase(path);
        if (interface == kCharacteristic) _characteristics.erase(path);
    }
}

BluezObjectTree::Change BluezObjectTree::Update(const std::string& path, std::string_view interface,
                                                const Properties& changed) {
    Change change;
    try {
        if (interface == kAdapter) {
            // A lookup with find, not indexing: a change for an object that was never added must
            // not create a half-filled record. Devices and characteristics are treated alike.
            if (const auto adapter = _adapters.find(path); adapter != _adapters.end())
                Read(changed, "Powered", adapter->second.powered);
        } else if (interface == kDevice) {
            const auto device = _devices.find(path);
            if (device == _devices.end()) return change;
            // The record is updated first, so a caller that acts on the returned Change already
            // finds the new state in the tree.
            ReadDevice(changed, device->second);
            // Presence is enough here, whatever the type. ServiceData counts as a sighting
            // although the tree does not store it.
            for (const char* seen : {"RSSI", "Name", "ServiceData", "ManufacturerData", "UUIDs"})
                change.deviceSeen = change.deviceSeen || changed.contains(seen);
            // One local serves both properties, since it is copied only after a successful Read.
            // An unset optional means the property was not reported, which differs from false.
            bool flag = false;
            if (Read(changed, "Connected", flag)) change.connected = flag;
            if (Read(changed, "ServicesResolved", flag)) change.servicesResolved = flag;
        } else if (interface == kCharacteristic) {
            const auto characteristic = _characteristics.find(path);
            if (characteristic == _characteristics.end()) return change;
            ReadCharacteristic(changed, characteristic->second);
            const auto value = changed.find("Value");
            // Changes without a Value, such as a new MTU, are complete once the record is updated.
            if (value == changed.end()) return change;
            if (!value->second.containsValueOfType<std::vector<std::uint8_t>>()) {
                change.refused = "a Value of type " + std::string(value->second.peekValueType());
                return change;
            }
            auto bytes = value->second.get<std::vector<std::uint8_t>>();
            // A value of exactly 512 bytes passes; 513 bytes set refused to "a Value of 513 bytes"
            // and leave value unset.
            if (bytes.size() > kMaxValue)
                change.refused = "a Value of " + std::to_string(bytes.size()) + " bytes";
            else
                change.value = std::move(bytes);
        }
    } catch (const sdbus::Error& error) {
        change.refused = error.getMessage();
    }
    return change;
}

void BluezObjectTree::Clear() {
    _adapters.clear();
    _devices.clear();
    _services.clear();
    _characteristics.clear();
}

// The pointer leads into the map: adding other objects leaves it valid, but removing this device
// or calling Clear ends it. The owner's lock must therefore cover its use.
const BluezObjectTree::Device* BluezObjectTree::FindDevice(const std::string& path) const {
    const auto found = _devices.find(path);
    return found == _devices.end() ? nullptr : &found->second;
}

std::string BluezObjectTree::DevicePath(std::string_view address) const {
    // A linear search that ignores case on both sides. If two objects hold the same address, the
    // first in path order wins.
    for (const auto& [path, device] : _devices)
        if (Lower(device.address) == Lower(address)) return path;
    return {};
}

std::vector<std::pair<std::string, const BluezObjectTree::Service*>> BluezObjectTree::ServicesOf(
    const std::string& device) const {
    // Paths are copied, but the records are pointers into the map, valid only until the service is
    // removed.
    std::vector<std::pair<std::string, const Service*>> services;
    for (const auto& [path, service] : _services)
        if (service.device == device) services.emplace_back(path, &service);
    return services;
}

std::vector<std::pair<std::string, const BluezObjectTree::Characteristic*>>
BluezObjectTree::CharacteristicsOf(const std::string& service) const {
    std::vector<std::pair<std::string, const Characteristic*>> characteristics;
    for (const auto& [path, characteristic] : _characteristics)
        if (characteristic.service == service) characteristics.emplace_back(path, &characteristic);
    return characteristics;
}

std::string BluezObjectTree::CharacteristicPath(const std::string& device, std::string_view service,
                                                std::string_view characteristic) const {
    // Both arguments are brought to the full form once, before the loops, to match the stored
    // UUIDs.
    const std::string serviceUuid = Kavu::Util::Uuid::Full(service);
    const std::string characteristicUuid = Kavu::Util::Uuid::Full(characteristic);
    for (const auto& [servicePath, found] : ServicesOf(device)) {
        // A device may have several services with one UUID, so the search goes on to the next of
        // them when the first lacks the characteristic.
        if (found->uuid != serviceUuid) continue;
        for (const auto& [path, candidate] : CharacteristicsOf(servicePath))
            if (candidate->uuid == characteristicUuid) return path;
    }
    return {};
}

const BluezObjectTree::Characteristic* BluezObjectTree::FindCharacteristic(const std::string& path) const {
    const auto found = _characteristics.find(path);
    return found == _characteristics.end() ? nullptr : &found->second;
}

// Follows two links, characteristic to service and service to device. The result is also empty
// when the service itself is not in the tree, for instance because its characteristic was added
// first.
std::string BluezObjectTree::DeviceOf(const std::string& characteristic) const {
    const Characteristic* found = FindCharacteristic(characteristic);
    if (!found) return {};
    const auto service = _services.find(found->service);
    return service == _services.end() ? std::string() : service->second.device;
}
