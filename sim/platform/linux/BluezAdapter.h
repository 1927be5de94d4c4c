#pragma once

#include <sdbus-c++/sdbus-c++.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sim/radio/AdvertisementReport.h"
#include "sim/radio/Radio.h"

namespace Kavu::Sim {

// The org.bluez.Adapter1 object: power and discovery. Discovery is a session per client, each with the
// filter that client set; the radio scans while any session runs, for what any of them wants.
class BluezAdapter {
public:
    static constexpr const char* kPath = "/org/bluez/hci0";
    static constexpr const char* kAddress = "00:1A:7D:DA:71:13";

    // removeDevice takes a device's object path and returns whether there was such a device.
    BluezAdapter(sdbus::IConnection& connection, std::shared_ptr<Radio> radio,
                 std::function<bool(const std::string&)> removeDevice);
    ~BluezAdapter();
    BluezAdapter(const BluezAdapter&) = delete;
    BluezAdapter& operator=(const BluezAdapter&) = delete;

    bool Powered() const;
    // Whether a running session's filter lets the advertisement through.
    bool Wants(const AdvertisementReport& report) const;
    // A client left the bus: its session and filter go.
    void Forget(const std::string& client);

private:
    using Filter = std::map<std::string, sdbus::Variant>;
    struct ClientFilter {
        std::vector<std::string> uuids;
        std::string pattern;
        std::optional<std::int16_t> rssi;
    };
    struct Client {
        ClientFilter filter;
        bool discovering = false;
    };

    static ClientFilter Parse(const Filter& filter);
    static bool Matches(const ClientFilter& filter, const AdvertisementReport& report,
                        const std::vector<std::string>& advertised);
    bool Discovering() const;
    std::string Sender() const;
    // Starts, changes or stops the radio's scan for the sessions now running; returns whether the
    // adapter's Discovering changed. Under the lock.
    bool RescanLocked();
    void EmitDiscovering(bool changed);

    void StartDiscovery();
    void StopDiscovery();
    void SetDiscoveryFilter(const Filter& filter);
    void SetPowered(bool powered);

    sdbus::IConnection& _connection;
    const std::shared_ptr<Radio> _radio;
    const std::function<bool(const std::string&)> _removeDevice;

    mutable std::mutex _mutex;
    bool _powered = true;
    bool _discovering = false;
    std::map<std::string, Client> _clients;

    std::unique_ptr<sdbus::IObject> _object;
};

}  // namespace Kavu::Sim
