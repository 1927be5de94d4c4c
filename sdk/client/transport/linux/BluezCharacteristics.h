#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "sdk/client/transport/linux/NotificationSockets.h"

class BluezConnection;

// The characteristics side of the BlueZ central: subscriptions (on AcquireNotify's socket where BlueZ
// offers one, else by StartNotify and Value changes), writes and reads of characteristics whose paths the
// central found. Called from any thread; the subscriptions are under a lock of their own, never held
// while calling into the bus or the sockets.
class BluezCharacteristics {
public:
    explicit BluezCharacteristics(BluezConnection& connection);

    // key: the characteristic as the receiver finds its callbacks (the answers carry it).
    void Subscribe(const std::string& path, bool acquirable, const std::string& address,
                   const std::string& key);
    void Unsubscribe(const std::string& path, const std::string& address, const std::string& key);
    void Write(const std::string& path, const std::string& address, const std::string& characteristic,
               std::vector<std::uint8_t> data, bool withResponse);
    void Read(const std::string& path, const std::string& address, const std::string& key);

    // A Value BlueZ sent: a notification where StartNotify subscribed to it.
    void OnValue(const std::string& path, std::span<const std::uint8_t> value);
    // The device's link ended, and its subscriptions with it.
    void Forget(const std::string& address);
    // Returns once the notifications waiting in the sockets have been reported.
    void Drain() { _sockets.Drain(); }

private:
    struct Subscription {
        std::string address;
        std::string key;
        bool acquired = false;
    };

    void StartNotify(const std::string& path, const std::string& address, const std::string& key);
    static std::string AddressAndKey(const Subscription& subscription);

    BluezConnection& _connection;
    std::mutex _mutex;
    std::map<std::string, Subscription> _subscriptions;  // by characteristic path, under _mutex
    // Last: its thread stops before what it reports through goes.
    NotificationSockets _sockets;
};
