/*
 * Serves one peripheral as a Device1 object on the bus and keeps its link state in step with the
 * simulated radio. Client calls to Connect and Disconnect are parked as pending results, and the
 * radio's later callbacks answer them. A link runs from OnConnected through the MTU exchange to
 * service discovery, which builds the service and characteristic objects; OnDisconnected takes
 * them down again. The state is guarded by _mutex, while signals and replies go out after it is
 * released.
 */
#include "sim/platform/linux/BluezDevice.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "sim/platform/linux/BluezNames.h"
#include "sim/radio/AdvertisingData.h"
#include "util/CopyUnder.h"
#include "util/Uuid.h"

namespace Kavu::Sim {

using namespace BluezNames;

namespace {

// Pads to at least four lower-case hex digits, so handle 26 with prefix "service" gives
// "service001a". The buffer holds "service" with even eight digits and the terminator: 7 + 8 + 1 =
// 16.
std::string Hex4(const char* prefix, int handle) {
    char text[16];
    std::snprintf(text, sizeof text, "%s%04x", prefix, handle);
    return text;
}

// A linear search keeps the order of first appearance, which a set would lose.
void AddUnique(std::vector<std::string>& to, const std::string& uuid) {
    if (std::find(to.begin(), to.end(), uuid) == to.end()) to.push_back(uuid);
}

}  // namespace

// D-Bus object paths allow no colons, so "AA:BB" under "/org/bluez/hci0" becomes
// "/org/bluez/hci0/dev_AA_BB". The replacement starts past adapterPath, which stays as given.
std::string BluezDevice::PathOf(const std::string& adapterPath, const std::string& address) {
    std::string path = adapterPath + "/dev_" + address;
    std::replace(path.begin() + static_cast<std::ptrdiff_t>(adapterPath.size()), path.end(), ':', '_');
    return path;
}

// _path is computed from the members _adapterPath and _address, not from the parameters, because
// adapterPath has been moved from by then. This relies on the header declaring both before _path.
BluezDevice::BluezDevice(sdbus::IConnection& connection, std::shared_ptr<Radio> radio,
                         std::string adapterPath, const AdvertisementReport& report, bool offerAcquireNotify)
    : _connection(connection),
      _radio(std::move(radio)),
      _adapterPath(std::move(adapterPath)),
      _address(report.address),
      _path(PathOf(_adapterPath, _address)),
      _offerAcquireNotify(offerAcquireNotify),
      _name(report.name),
      _rssi(static_cast<std::int16_t>(report.rssi)),
      _advertised(AdvertisingData::ServiceUuids(report.bytes)) {
    // The handlers and getters below capture this, so the object must be gone before the fields
    // they read.
    _object = sdbus::createObject(_connection, _path);
    auto& o = *_object;
    o.registerMethod("Connect").onInterface(kDevice).implementedAs(
        [this](sdbus::Result<>&& result) { Connect(std::move(result)); });
    o.registerMethod("Disconnect").onInterface(kDevice).implementedAs([this](sdbus::Result<>&& result) {
        Disconnect(std::move(result));
    });
    o.registerProperty("Address").onInterface(kDevice).withGetter([this] { return _address; });
    o.registerProperty("AddressType").onInterface(kDevice).withGetter([] { return std::string("random"); });
    o.registerProperty("Name").onInterface(kDevice).withGetter([this] { return Name(); });
    // A nameless device shows its address with dashes, for example "AA-BB" for "AA:BB". The copy
    // appends to name, which is known to be empty here.
    o.registerProperty("Alias").onInterface(kDevice).withGetter([this] {
        std::string name = Name();
        if (!name.empty()) return name;
        std::replace_copy(_address.begin(), _address.end(), std::back_inserter(name), ':', '-');
        return name;
    });
    o.registerProperty("UUIDs").onInterface(kDevice).withGetter([this] { return Uuids(); });
    o.registerProperty("RSSI").onInterface(kDevice).withGetter([this] { return Rssi(); });
    // The empty map still needs its exact type, since the property's D-Bus signature is derived
    // from what the getter returns.
    o.registerProperty("ManufacturerData").onInterface(kDevice).withGetter([] {
        return std::map<std::uint16_t, sdbus::Variant>{};
    });
    o.registerProperty("ServiceData").onInterface(kDevice).withGetter([] {
        return std::map<std::string, sdbus::Variant>{};
    });
    o.registerProperty("Connected").onInterface(kDevice).withGetter([this] { return Connected(); });
    o.registerProperty("ServicesResolved").onInterface(kDevice).withGetter([this] {
        return ServicesResolved();
    });
    for (const char* flag : {"Paired", "Trusted", "Blocked"})
        o.registerProperty(flag).onInterface(kDevice).withGetter([] { return false; });
    o.registerProperty("Adapter").onInterface(kDevice).withGetter(
        [this] { return sdbus::ObjectPath(_adapterPath); });
    o.finishRegistration();
}

// The bus object goes first, so that no new call can park a result after the lists are taken.
// Parked Connect calls then fail, while Disconnect calls succeed because the device is gone
// anyway.
BluezDevice::~BluezDevice() {
    _object.reset();
    std::vector<sdbus::Result<>> connects;
    std::vector<sdbus::Result<>> disconnects;
    {
        std::lock_guard lock(_mutex);
        connects.swap(_pendingConnects);
        disconnects.swap(_pendingDisconnects);
    }
    for (auto& connect : connects) connect.returnError(sdbus::Error(kDoesNotExist, "Does Not Exist"));
    for (auto& disconnect : disconnects) disconnect.returnResults();
}

void BluezDevice::Announce() {
    _object->emitInterfacesAddedSignal({kDevice});
}

// Takes the lists under the lock but signals outside it. Children are withdrawn before their
// parents: characteristics, then services, then the device itself.
void BluezDevice::Withdraw() {
    std::vector<std::unique_ptr<BluezService>> services;
    std::vector<std::shared_ptr<BluezCharacteristic>> characteristics;
    {
        std::lock_guard lock(_mutex);
        services.swap(_services);
        characteristics.swap(_characteristics);
    }
    for (auto& characteristic : characteristics) characteristic->Withdraw();
    for (auto& service : services) service->Withdraw();
    _object->emitInterfacesRemovedSignal({kDevice});
}

// Ignores whether the radio had a link to drop. The state here changes only when OnDisconnected
// comes.
void BluezDevice::Disconnect() {
    _radio->Disconnect(_address);
}

std::string BluezDevice::Name() const {
    return Util::CopyUnder(_mutex, _name);
}

// Advertised UUIDs come first, then those of discovered services that are not yet listed.
// Advertising A and B and then discovering B and C gives A, B, C.
std::vector<std::string> BluezDevice::Uuids() const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> uuids = _advertised;
    for (const auto& service : _services) AddUnique(uuids, service->Uuid());
    return uuids;
}

std::int16_t BluezDevice::Rssi() const {
    return Util::CopyUnder(_mutex, _rssi);
}

bool BluezDevice::Connected() const {
    return Util::CopyUnder(_mutex, _connected);
}

bool BluezDevice::ServicesResolved() const {
    return Util::CopyUnder(_mutex, _resolved);
}

// Call without holding _mutex: sending the signal can read the named properties through their
// getters, and those lock it.
void BluezDevice::EmitChanged(const std::vector<std::string>& properties) {
    _object->emitPropertiesChangedSignal(kDevice, properties);
}

// Success is not answered here: the result waits in _pendingConnects until OnConnected completes
// it or OnDisconnected fails it. Refusals are answered at once, after unlocking.
void BluezDevice::Connect(sdbus::Result<>&& result) {
    std::unique_lock lock(_mutex);
    if (_connected) {
        lock.unlock();
        return result.returnError(sdbus::Error(kAlreadyConnected, "Already Connected"));
    }
    if (_connecting) {
        lock.unlock();
        return result.returnError(sdbus::Error(kInProgress, "In Progress"));
    }
    if (!_radio->Connect(_address)) {
        lock.unlock();
        return result.returnError(sdbus::Error(kFailed, "Connection refused"));
    }
    // Set under the same lock as the radio call, so an OnConnected on the clock's thread cannot
    // take the pending list before this result is in it.
    _connecting = true;
    _pendingConnects.push_back(std::move(result));
}

// An attempt still under way can be ended too, so _connecting counts as well as _connected. The
// radio is asked only when one of them holds, and its refusal gives the same error as having no
// link.
void BluezDevice::Disconnect(sdbus::Result<>&& result) {
    std::unique_lock lock(_mutex);
    if ((!_connected && !_connecting) || !_radio->Disconnect(_address)) {
        lock.unlock();
        return result.returnError(sdbus::Error(kNotConnected, "Not Connected"));
    }
    _pendingDisconnects.push_back(std::move(result));
}

// RSSI is signalled for each report, even if the value is the same. An empty name leaves the last
// known one in place, and a new name also changes Alias, which is derived from it.
void BluezDevice::OnAdvertisement(const AdvertisementReport& report) {
    std::vector<std::string> changed{"RSSI"};
    {
        std::lock_guard lock(_mutex);
        _rssi = static_cast<std::int16_t>(report.rssi);
        if (!report.name.empty() && report.name != _name) {
            _name = report.name;
            changed.insert(changed.end(), {"Name", "Alias"});
        }
    }
    EmitChanged(changed);
}

// Clients see Connected change before their Connect call returns. Resetting _mtu keeps a value
// agreed on an earlier link from reaching this one's characteristics.
void BluezDevice::OnConnected() {
    std::vector<sdbus::Result<>> connects;
    {
        std::lock_guard lock(_mutex);
        _connecting = false;
        _connected = true;
        _mtu = Radio::kDefaultMtu;
        connects.swap(_pendingConnects);
    }
    EmitChanged({"Connected"});
    for (auto& connect : connects) connect.returnResults();
    // The stack exchanges the largest MTU first, then discovers the services.
    _radio->RequestMtu(_address, Radio::kLargestMtu);
}

// Before the services are resolved, an MTU answer is the cue to discover them; afterwards it is
// only passed on. The copied shared pointers keep the characteristics alive while they are told
// outside the lock.
void BluezDevice::OnMtuChanged(int mtu) {
    bool discover;
    std::vector<std::shared_ptr<BluezCharacteristic>> characteristics;
    {
        std::lock_guard lock(_mutex);
        discover = !_resolved;
        _mtu = mtu;
        characteristics = _characteristics;
    }
    if (discover) _radio->DiscoverServices(_address);
    for (auto& characteristic : characteristics) characteristic->OnMtuChanged(mtu);
}

void BluezDevice::OnServicesDiscovered(const std::vector<GattService>& services) {
    std::vector<std::unique_ptr<BluezService>> made;
    std::vector<std::shared_ptr<BluezCharacteristic>> characteristics;
    int mtu;
    {
        std::lock_guard lock(_mutex);
        // Drops an answer that arrives after the link ended, or a second one when discovery was
        // asked for twice.
        if (!_connected || _resolved) return;
        mtu = _mtu;
    }
    // Handles as a GATT table numbers them: the service declaration, then per characteristic its
    // declaration, its value and, where it notifies, its configuration descriptor.
    int handle = 1;
    for (const GattService& service : services) {
        const std::string servicePath = _path + "/" + Hex4("service", handle);
        const std::string serviceUuid = Util::Uuid::Full(service.uuid);
        made.push_back(std::make_unique<BluezService>(_connection, servicePath, serviceUuid, _path,
                                                      static_cast<std::uint16_t>(handle)));
        ++handle;
        // Taken by value because its UUID is rewritten to the full form below, while the radio's
        // list is const.
        for (GattCharacteristic characteristic : service.characteristics) {
            characteristic.uuid = Util::Uuid::Full(characteristic.uuid);
            BluezCharacteristic::Place place{_address, serviceUuid, servicePath,
                                             servicePath + "/" + Hex4("char", handle)};
            characteristics.push_back(std::make_shared<BluezCharacteristic>(
                _connection, _radio, std::move(place), characteristic, mtu, _offerAcquireNotify));
            // With a service at 1, its first characteristic is char0002. If that one notifies it
            // takes 2, 3 and 4, so the next is char0005; otherwise the next is char0004.
            handle += characteristic.Has(GattCharacteristic::Notify | GattCharacteristic::Indicate) ? 3 : 2;
        }
    }
    // Parents are announced before their children, and all of them before _resolved is set, so a
    // client that waits for ServicesResolved finds every object in place.
    for (auto& service : made) service->Announce();
    for (auto& characteristic : characteristics) characteristic->Announce();
    {
        std::lock_guard lock(_mutex);
        _services = std::move(made);
        _characteristics = std::move(characteristics);
        _resolved = true;
    }
    EmitChanged({"UUIDs", "ServicesResolved"});
}

// Also runs for an attempt that never connected; the two saved flags then suppress signals for
// properties that did not change.
void BluezDevice::OnDisconnected(DisconnectReason reason) {
    std::vector<sdbus::Result<>> connects;
    std::vector<sdbus::Result<>> disconnects;
    std::vector<std::unique_ptr<BluezService>> services;
    std::vector<std::shared_ptr<BluezCharacteristic>> characteristics;
    bool wasResolved;
    bool wasConnected;
    {
        std::lock_guard lock(_mutex);
        wasResolved = _resolved;
        wasConnected = _connected;
        // Flags, pending results and object lists change in one locked step, so no other thread
        // sees a closed link that still has services.
        _connecting = _connected = _resolved = false;
        connects.swap(_pendingConnects);
        disconnects.swap(_pendingDisconnects);
        // The services of a device that is not bonded go with the link.
        services.swap(_services);
        characteristics.swap(_characteristics);
    }
    if (wasResolved) EmitChanged({"ServicesResolved"});
    if (wasConnected) EmitChanged({"Connected"});
    for (auto& characteristic : characteristics) characteristic->Withdraw();
    for (auto& service : services) service->Withdraw();
    // Their pending calls fail before the device's own.
    characteristics.clear();
    // The text tells a Connect caller whether the attempt was cancelled on request or the link
    // failed. Disconnect callers get success for either reason, since the link is down.
    const char* why = reason == DisconnectReason::Requested ? "Operation was cancelled"
                                                            : "Software caused connection abort";
    for (auto& connect : connects) connect.returnError(sdbus::Error(kFailed, why));
    for (auto& disconnect : disconnects) disconnect.returnResults();
}

// Compares the text exactly, so uuid must be in the form the characteristic reports. If two
// services hold the same UUID, the one discovered first wins.
std::shared_ptr<BluezCharacteristic> BluezDevice::Characteristic(const std::string& uuid) const {
    std::lock_guard lock(_mutex);
    for (const auto& characteristic : _characteristics)
        if (characteristic->Uuid() == uuid) return characteristic;
    return nullptr;
}

// The lock is held for the whole sum, so a disconnect cannot swap the list away midway.
int BluezDevice::UnreadNotifications() const {
    std::lock_guard lock(_mutex);
    int unread = 0;
    for (const auto& characteristic : _characteristics) unread += characteristic->UnreadNotifications();
    return unread;
}

}  // namespace Kavu::Sim
