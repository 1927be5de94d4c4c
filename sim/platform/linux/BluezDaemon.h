#pragma once

#include <sdbus-c++/sdbus-c++.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

#include "engine/core/VirtualClock.h"
#include "sim/platform/linux/BluezAdapter.h"
#include "sim/platform/linux/BluezDevice.h"
#include "sim/platform/linux/BusSettle.h"
#include "sim/radio/Radio.h"
#include "sim/radio/RadioCentral.h"

namespace Kavu::Sim {

// A bluetoothd of our own: the simulated radio served as org.bluez on a bus, with the object manager at
// "/", one adapter, a device object per peripheral that discovery reported and the GATT objects of each
// connected one. One bus connection with its own event-loop thread. Under a virtual clock the bus runs in
// wall time while the frames do not: the loop handles what arrives only while time stands still, and
// every advance waits before and after time moves until what is in flight on the bus has been delivered
// (BusSettle), so virtual runs stay the same every time.
class BluezDaemon : public RadioCentral {
    struct Passkey {};

public:
    // How notifications may reach a client.
    enum class Notifications { SocketsOrValues, ValuesOnly };

    // Takes org.bluez on the bus at busAddress and becomes the radio's central; throws sdbus::Error when
    // the bus cannot be reached or the name is taken. With ValuesOnly no characteristic can be acquired.
    static std::shared_ptr<BluezDaemon> Start(std::shared_ptr<Radio> radio, const std::string& busAddress,
                                              Notifications notifications = Notifications::SocketsOrValues);
    BluezDaemon(Passkey, std::shared_ptr<Radio> radio, const std::string& busAddress,
                Notifications notifications);
    ~BluezDaemon() override;
    BluezDaemon(const BluezDaemon&) = delete;
    BluezDaemon& operator=(const BluezDaemon&) = delete;

    // Returns once the clients have handled what the daemon sent and the daemon what they sent. From any
    // thread but the bus's.
    void Settle();

    void OnAdvertisement(const AdvertisementReport& report) override;
    void OnConnected(const std::string& address) override;
    void OnDisconnected(const std::string& address, DisconnectReason reason) override;
    void OnServicesDiscovered(const std::string& address, const std::vector<GattService>& services) override;
    void OnMtuChanged(const std::string& address, int mtu) override;
    void OnNotificationStateChanged(const std::string& address, const std::string& characteristic,
                                    bool enabled) override;
    void OnValue(const std::string& address, const std::string& characteristic,
                 const std::vector<std::uint8_t>& value) override;
    void OnWriteDone(const std::string& address, const std::string& characteristic) override;

private:
    std::shared_ptr<BluezDevice> Device(const std::string& address) const;
    std::shared_ptr<BluezCharacteristic> Characteristic(const std::string& address,
                                                        const std::string& characteristic) const;
    bool RemoveDevice(const std::string& path);
    int UnreadNotifications() const;
    // The event loop: handles what the bus brought, then waits for more.
    void Serve(std::stop_token stop);
    void Wake();

    const std::shared_ptr<Radio> _radio;
    // Set when the radio's clock is virtual: its advances wait for the bus.
    VirtualClock* const _virtualClock;
    std::optional<VirtualClock::SettleId> _settleId;
    const Notifications _notifications;

    mutable std::mutex _mutex;
    std::map<std::string, std::shared_ptr<BluezDevice>> _devices;

    // The bus's objects go before the connection that serves them.
    std::unique_ptr<sdbus::IConnection> _connection;
    std::unique_ptr<sdbus::IObject> _root;
    std::unique_ptr<sdbus::IProxy> _busWatch;
    std::unique_ptr<BluezAdapter> _adapter;
    std::unique_ptr<BusSettle> _settle;
    // Wakes the loop: to stop, or to start a settle round.
    int _wake = -1;
    std::jthread _loop;
};

}  // namespace Kavu::Sim
