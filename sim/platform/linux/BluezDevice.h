#pragma once

#include <sdbus-c++/sdbus-c++.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sim/platform/linux/BluezCharacteristic.h"
#include "sim/platform/linux/BluezService.h"
#include "sim/radio/AdvertisementReport.h"
#include "sim/radio/DisconnectReason.h"
#include "sim/radio/GattService.h"
#include "sim/radio/Radio.h"

namespace Kavu::Sim {

// One org.bluez.Device1 object: what discovery saw of a peripheral, and its link. Connecting exchanges
// the MTU and discovers the services, whose objects appear before ServicesResolved turns true and go when
// the link ends. Method handlers run on the bus thread, the radio's answers on the clock's.
class BluezDevice {
public:
    BluezDevice(sdbus::IConnection& connection, std::shared_ptr<Radio> radio, std::string adapterPath,
                const AdvertisementReport& report, bool offerAcquireNotify);
    ~BluezDevice();
    BluezDevice(const BluezDevice&) = delete;
    BluezDevice& operator=(const BluezDevice&) = delete;

    // The object path of the device at address under adapterPath.
    static std::string PathOf(const std::string& adapterPath, const std::string& address);

    const std::string& Path() const { return _path; }
    void Announce();
    void Withdraw();
    // Drops a live link, as removing the device does.
    void Disconnect();

    void OnAdvertisement(const AdvertisementReport& report);
    void OnConnected();
    void OnDisconnected(DisconnectReason reason);
    void OnMtuChanged(int mtu);
    void OnServicesDiscovered(const std::vector<GattService>& services);
    // The characteristic's object while the services are resolved, else null.
    std::shared_ptr<BluezCharacteristic> Characteristic(const std::string& uuid) const;
    // What the client has not read of the acquired notifications, on all characteristics.
    int UnreadNotifications() const;

private:
    std::string Name() const;
    std::vector<std::string> Uuids() const;
    std::int16_t Rssi() const;
    bool Connected() const;
    bool ServicesResolved() const;
    void EmitChanged(const std::vector<std::string>& properties);

    void Connect(sdbus::Result<>&& result);
    void Disconnect(sdbus::Result<>&& result);

    sdbus::IConnection& _connection;
    const std::shared_ptr<Radio> _radio;
    const std::string _adapterPath;
    const std::string _address;
    const std::string _path;
    const bool _offerAcquireNotify;

    mutable std::mutex _mutex;
    std::string _name;
    std::int16_t _rssi;
    std::vector<std::string> _advertised;
    bool _connecting = false;
    bool _connected = false;
    bool _resolved = false;
    int _mtu = Radio::kDefaultMtu;
    std::vector<sdbus::Result<>> _pendingConnects;
    std::vector<sdbus::Result<>> _pendingDisconnects;
    std::vector<std::unique_ptr<BluezService>> _services;
    std::vector<std::shared_ptr<BluezCharacteristic>> _characteristics;

    std::unique_ptr<sdbus::IObject> _object;
};

}  // namespace Kavu::Sim
