#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/radio/GattCharacteristic.h"
#include "sim/radio/GattService.h"
#include "sim/radio/PeripheralLink.h"
#include "sim/radio/PeripheralProfile.h"

namespace Kavu::Sim {

// A device on the virtual radio. The radio calls the hooks on the clock's worker thread and never while
// holding its own lock, so a hook may call back into its link. UUIDs reach the hooks in full lower-case
// form.
class Peripheral {
public:
    explicit Peripheral(PeripheralProfile profile);
    virtual ~Peripheral() = default;
    Peripheral(const Peripheral&) = delete;
    Peripheral& operator=(const Peripheral&) = delete;

    const PeripheralProfile& Profile() const { return _profile; }
    const std::string& Address() const { return _profile.address; }
    // The name the platform reports with each advertisement; empty when only the scan record has it.
    std::string ReportedName() const;
    const std::vector<std::uint8_t>& AdvertisementBytes() const { return _advertisement; }
    bool Advertises(const std::string& fullServiceUuid) const;
    // Generic Access and Generic Attribute first, then the profile's services; UUIDs in full form.
    const std::vector<GattService>& GattTable() const { return _table; }
    const GattCharacteristic* FindCharacteristic(const std::string& service,
                                                 const std::string& characteristic) const;

    virtual void OnConnected(const PeripheralLink& link);
    virtual void OnDisconnected(const PeripheralLink& link);
    virtual void OnSubscriptionChanged(const PeripheralLink& link, const std::string& characteristic,
                                       bool enabled);
    virtual void OnWrite(const PeripheralLink& link, const std::string& characteristic,
                         std::vector<std::uint8_t> value);
    // The value of a read; the base answers the device name characteristic and nothing else.
    virtual std::vector<std::uint8_t> OnRead(const PeripheralLink& link, const std::string& characteristic);

private:
    const PeripheralProfile _profile;
    const std::vector<std::uint8_t> _advertisement;
    const std::vector<GattService> _table;
};

}  // namespace Kavu::Sim
