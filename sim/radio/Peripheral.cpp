/*
 * Derives a device's advertisement bytes and GATT table from its profile once, at construction,
 * and answers lookups from them. The hooks have default bodies, so a derived device overrides only
 * those it needs. UUIDs are compared as plain strings, so callers must pass the full form.
 */
#include "sim/radio/Peripheral.h"

#include <algorithm>

#include "sim/radio/AdvertisingData.h"
#include "util/Uuid.h"

namespace Kavu::Sim {

namespace {

// These are set during static initialisation, so no Peripheral may be built before this file's has
// run.
const std::string kGenericAccess = Util::Uuid::Full("1800");
const std::string kDeviceName = Util::Uuid::Full("2a00");
const std::string kAppearance = Util::Uuid::Full("2a01");
const std::string kGenericAttribute = Util::Uuid::Full("1801");
const std::string kServiceChanged = Util::Uuid::Full("2a05");

std::vector<GattService> BuildTable(const std::vector<GattService>& services) {
    std::vector<GattService> table = {
        {kGenericAccess, {{kDeviceName, GattCharacteristic::Read}, {kAppearance, GattCharacteristic::Read}}},
        {kGenericAttribute, {{kServiceChanged, GattCharacteristic::Indicate}}},
    };
    for (const GattService& service : services) {
        // The reference stays valid because the table does not grow again until the inner loop is
        // done.
        GattService& full = table.emplace_back(GattService{Util::Uuid::Full(service.uuid), {}});
        for (const GattCharacteristic& characteristic : service.characteristics)
            full.characteristics.push_back(
                {Util::Uuid::Full(characteristic.uuid), characteristic.properties});
    }
    return table;
}

}  // namespace

// Members are initialised in declaration order, _profile first. The other two must read _profile,
// as the parameter has been moved from by then.
Peripheral::Peripheral(PeripheralProfile profile)
    : _profile(std::move(profile)),
      _advertisement(AdvertisingData::Build(_profile.name, _profile.advertisedServices)),
      _table(BuildTable(_profile.services)) {}

// The name is still in the advertisement bytes when this returns an empty one.
std::string Peripheral::ReportedName() const {
    return _profile.nameOnlyInAdvertisement ? std::string() : _profile.name;
}

// The profile may list short UUIDs, so each is expanded before comparing; the argument is not.
bool Peripheral::Advertises(const std::string& fullServiceUuid) const {
    return std::any_of(
        _profile.advertisedServices.begin(), _profile.advertisedServices.end(),
        [&](const std::string& service) { return Util::Uuid::Full(service) == fullServiceUuid; });
}

// The result points into the constant table and is valid as long as this device lives; null if
// either UUID is not found.
const GattCharacteristic* Peripheral::FindCharacteristic(const std::string& service,
                                                         const std::string& characteristic) const {
    for (const GattService& candidate : _table) {
        if (candidate.uuid != service) continue;
        for (const GattCharacteristic& found : candidate.characteristics)
            if (found.uuid == characteristic) return &found;
    }
    return nullptr;
}

void Peripheral::OnConnected(const PeripheralLink&) {}
void Peripheral::OnDisconnected(const PeripheralLink&) {}
void Peripheral::OnSubscriptionChanged(const PeripheralLink&, const std::string&, bool) {}
void Peripheral::OnWrite(const PeripheralLink&, const std::string&, std::vector<std::uint8_t>) {}

// Returns the name without a terminator, even when ReportedName is empty. Other characteristics,
// appearance included, read as an empty value.
std::vector<std::uint8_t> Peripheral::OnRead(const PeripheralLink&, const std::string& characteristic) {
    if (characteristic != kDeviceName) return {};
    return {_profile.name.begin(), _profile.name.end()};
}

}  // namespace Kavu::Sim
