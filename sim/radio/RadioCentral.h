#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/radio/AdvertisementReport.h"
#include "sim/radio/DisconnectReason.h"
#include "sim/radio/GattService.h"

namespace Kavu::Sim {

// The central side of the radio: what a platform BLE stack stand-in hears. Called on the clock's worker
// thread, never under the radio's lock. UUIDs arrive in full lower-case form.
class RadioCentral {
public:
    virtual ~RadioCentral() = default;

    virtual void OnAdvertisement(const AdvertisementReport& report) = 0;
    virtual void OnConnected(const std::string& address) = 0;
    virtual void OnDisconnected(const std::string& address, DisconnectReason reason) = 0;
    virtual void OnServicesDiscovered(const std::string& address,
                                      const std::vector<GattService>& services) = 0;
    virtual void OnMtuChanged(const std::string& address, int mtu) = 0;
    virtual void OnNotificationStateChanged(const std::string& address, const std::string& characteristic,
                                            bool enabled) = 0;
    virtual void OnValue(const std::string& address, const std::string& characteristic,
                         const std::vector<std::uint8_t>& value) = 0;
    virtual void OnWriteDone(const std::string& address, const std::string& characteristic) = 0;
};

}  // namespace Kavu::Sim
