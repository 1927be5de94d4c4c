#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sdbus {
class Variant;
}

// BlueZ's objects as this client last heard of them: from GetManagedObjects, then InterfacesAdded,
// InterfacesRemoved and PropertiesChanged. Paths are opaque: objects are found by interface and property.
// Not locked: its owner guards it.
class BluezObjectTree {
public:
    using Properties = std::map<std::string, sdbus::Variant>;
    using Interfaces = std::map<std::string, Properties>;

    struct Adapter {
        bool powered = false;
    };
    struct Device {
        std::string adapter;
        std::string address;
        std::string name;
        std::vector<std::string> uuids;  // lower case
        std::optional<std::int16_t> rssi;
        std::vector<std::uint8_t> manufacturerData;  // company identifier (little endian) and data
        bool connected = false;
        bool servicesResolved = false;

        // Whether it lists any of the services (full lower-case form); every device does for none.
        bool AdvertisesAny(const std::set<std::string>& services) const;
    };
    struct Service {
        std::string device;
        std::string uuid;  // lower case
    };
    struct Characteristic {
        std::string service;
        std::string uuid;  // lower case
        std::vector<std::string> flags;
        std::optional<std::uint16_t> mtu;
        // BlueZ lists NotifyAcquired where the characteristic can be acquired for notifications.
        bool acquirable = false;
    };

    // What a change of properties meant for a device or a characteristic.
    struct Change {
        bool deviceSeen = false;  // a device's advertised data changed (RSSI, name, service or maker data)
        std::optional<bool> connected;
        std::optional<bool> servicesResolved;
        std::optional<std::vector<std::uint8_t>> value;
        // A property of a type BlueZ never sends, or a value too large for any notification.
        std::string refused;
    };

    // Adds or updates the interfaces of one object; properties of an unexpected type are left out.
    void Add(const std::string& path, const Interfaces& interfaces);
    // Forgets the interfaces the object lost, and the object once it has none of ours left.
    void Remove(const std::string& path, const std::vector<std::string>& interfaces);
    // Applies a PropertiesChanged; never throws: a property it cannot read is named in Change::refused.
    Change Update(const std::string& path, std::string_view interface, const Properties& changed);
    void Clear();

    const std::map<std::string, Adapter>& Adapters() const { return _adapters; }
    const std::map<std::string, Device>& Devices() const { return _devices; }
    const Device* FindDevice(const std::string& path) const;
    // The path of the device with that address ("AA:BB:..."), or empty.
    std::string DevicePath(std::string_view address) const;
    // The services of a device, and the characteristics of a service, in path order.
    std::vector<std::pair<std::string, const Service*>> ServicesOf(const std::string& device) const;
    std::vector<std::pair<std::string, const Characteristic*>> CharacteristicsOf(
        const std::string& service) const;
    // The characteristic of that service and characteristic UUID (any case, short forms expanded) on the
    // device; empty when there is none.
    std::string CharacteristicPath(const std::string& device, std::string_view service,
                                   std::string_view characteristic) const;
    const Characteristic* FindCharacteristic(const std::string& path) const;
    // The device a characteristic belongs to, or empty.
    std::string DeviceOf(const std::string& characteristic) const;

    // No notification carries more (the largest attribute value).
    static constexpr std::size_t kMaxValue = 512;

private:
    std::map<std::string, Adapter> _adapters;
    std::map<std::string, Device> _devices;
    std::map<std::string, Service> _services;
    std::map<std::string, Characteristic> _characteristics;
};
