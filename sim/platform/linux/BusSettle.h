#pragma once

#include <sdbus-c++/sdbus-c++.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Kavu::Sim {

// Waits until what a service has in flight on its bus has been delivered: the notifications its clients
// have not read from their sockets, the signals and replies it sent, and the calls sent to it. A ping
// to every client answers only after that client handled what the service sent before it, and arrives
// back only after what the client sent before answering; rounds go on until one brings no new call. The
// pings are sent and answered on the bus's own thread, which its loop lends through Serve.
class BusSettle {
public:
    // unreadNotifications gives the bytes still waiting in the service's notification sockets; wake
    // makes the bus's loop call Serve soon.
    BusSettle(sdbus::IConnection& connection, std::function<int()> unreadNotifications,
              std::function<void()> wake);
    BusSettle(const BusSettle&) = delete;
    BusSettle& operator=(const BusSettle&) = delete;

    // Call from one thread at a time, never the bus's own.
    void Run();
    // On the bus's thread, between the messages it handles: starts the round that Run asked for.
    void Serve();

private:
    void WaitForNotificationsRead();
    // One ping to every client on the bus; Serve starts it, the last answer ends it.
    void PingClients();
    void Pinged(const std::vector<std::string>& names);
    void Answered();
    sdbus::IProxy& ClientProxy(const std::string& name);

    sdbus::IConnection& _connection;
    const std::function<int()> _unreadNotifications;
    const std::function<void()> _wake;
    const std::string _ownName;
    std::atomic<std::uint64_t> _callsReceived{0};

    std::mutex _mutex;
    std::condition_variable _roundOver;
    bool _asked = false;
    bool _over = false;

    // The bus thread's own.
    std::size_t _missing = 0;
    std::unique_ptr<sdbus::IProxy> _busProxy;
    std::map<std::string, std::unique_ptr<sdbus::IProxy>> _clients;
    sdbus::Slot _callCounter;
};

}  // namespace Kavu::Sim
