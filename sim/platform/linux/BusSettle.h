#pragma once

#include <sdbus-c++/sdbus-c++.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Kavu::Sim {

// Waits until what a service has in flight on its bus has been delivered: the notifications its clients
// have not read from their sockets, the signals and replies it sent, and the calls sent to it. A ping
// to every client answers only after that client handled what the service sent before it, and arrives
// back only after what the client sent before answering; rounds go on until one brings no new call.
class BusSettle {
public:
    // unreadNotifications gives the bytes still waiting in the service's notification sockets.
    BusSettle(sdbus::IConnection& connection, std::function<int()> unreadNotifications);
    ~BusSettle();
    BusSettle(const BusSettle&) = delete;
    BusSettle& operator=(const BusSettle&) = delete;

    // Call from one thread at a time, never the bus's own.
    void Run();

private:
    void WaitForNotificationsRead();
    // One ping to every client on the bus, waiting for all answers.
    void PingClients();
    sdbus::IProxy& ClientProxy(const std::string& name);

    sdbus::IConnection& _connection;
    const std::function<int()> _unreadNotifications;
    const std::string _ownName;
    std::atomic<std::uint64_t> _callsReceived{0};
    std::unique_ptr<sdbus::IProxy> _busProxy;
    std::map<std::string, std::unique_ptr<sdbus::IProxy>> _clients;
    sdbus::Slot _callCounter;
};

}  // namespace Kavu::Sim
