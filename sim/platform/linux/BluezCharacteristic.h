#pragma once

#include <sdbus-c++/sdbus-c++.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "sim/platform/linux/NotifySocket.h"
#include "sim/radio/GattCharacteristic.h"
#include "sim/radio/Radio.h"

namespace Kavu::Sim {

// One org.bluez.GattCharacteristic1 object of a connected device: reads, writes of both kinds, and
// notifications through StartNotify (Value changes) or AcquireNotify (a socket). Method handlers run on the
// bus thread, the radio's answers on the clock's; neither calls the bus under the lock.
class BluezCharacteristic {
public:
    struct Place {
        std::string address;
        std::string serviceUuid;
        std::string servicePath;
        std::string path;
    };

    // offerAcquireNotify: whether a notifying characteristic may be acquired (NotifyAcquired is listed).
    BluezCharacteristic(sdbus::IConnection& connection, std::shared_ptr<Radio> radio, Place place,
                        GattCharacteristic characteristic, int mtu, bool offerAcquireNotify);
    // Fails what is still pending with NotConnected and closes an acquired socket.
    ~BluezCharacteristic();
    BluezCharacteristic(const BluezCharacteristic&) = delete;
    BluezCharacteristic& operator=(const BluezCharacteristic&) = delete;

    const std::string& Uuid() const { return _characteristic.uuid; }
    void Announce();
    void Withdraw();

    void OnMtuChanged(int mtu);
    void OnNotificationStateChanged(bool enabled);
    void OnValue(const std::vector<std::uint8_t>& value);
    void OnWriteDone();
    // The acquired socket's bytes that the client has not read.
    int UnreadNotifications() const;

private:
    using Options = std::map<std::string, sdbus::Variant>;

    std::vector<std::string> Flags() const;
    std::vector<std::uint8_t> Value() const;
    bool Notifying() const;
    bool NotifyAcquired() const;
    std::uint16_t Mtu() const;
    std::string Sender() const;
    // The error of a radio request it turned down.
    sdbus::Error Refused() const;
    void EmitChanged(const std::vector<std::string>& properties);

    void ReadValue(sdbus::Result<std::vector<std::uint8_t>>&& result, const Options& options);
    void WriteValue(sdbus::Result<>&& result, const std::vector<std::uint8_t>& value, const Options& options);
    void StartNotify(sdbus::Result<>&& result);
    void StopNotify();
    void AcquireNotify(sdbus::Result<sdbus::UnixFd, std::uint16_t>&& result, const Options& options);
    // Ends the acquired subscription; returns whether there was one. Under the lock.
    bool DropAcquiredLocked();

    sdbus::IConnection& _connection;
    const std::shared_ptr<Radio> _radio;
    const Place _place;
    const GattCharacteristic _characteristic;
    const bool _acquirable;

    mutable std::mutex _mutex;
    int _mtu;
    std::vector<std::uint8_t> _value;
    bool _notifying = false;
    std::set<std::string> _sessions;
    std::vector<sdbus::Result<>> _pendingStarts;
    std::unique_ptr<NotifySocket> _acquired;
    std::optional<sdbus::Result<sdbus::UnixFd, std::uint16_t>> _pendingAcquire;
    std::deque<sdbus::Result<std::vector<std::uint8_t>>> _pendingReads;
    // One entry per write on the radio; those without response were answered already.
    std::deque<std::optional<sdbus::Result<>>> _pendingWrites;

    std::unique_ptr<sdbus::IObject> _object;
};

}  // namespace Kavu::Sim
