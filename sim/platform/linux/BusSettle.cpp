/*
 * Holds up a caller until the bus has gone quiet, by repeating rounds of pings. Run, on the
 * caller's thread, raises _asked and sleeps; Serve, on the bus thread, lists the clients and pings
 * each, and the last answer wakes Run.
 */
#include "sim/platform/linux/BusSettle.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace Kavu::Sim {

namespace {

// Bounds for a client that has stopped reading or answering: its frames then go on without it.
constexpr std::chrono::seconds kPatience{2};
constexpr int kMostRounds = 100;

}  // namespace

BusSettle::BusSettle(sdbus::IConnection& connection, std::function<int()> unreadNotifications,
                     std::function<void()> wake)
    : _connection(connection),
      _unreadNotifications(std::move(unreadNotifications)),
      _wake(std::move(wake)),
      _ownName(connection.getUniqueName()),
      _busProxy(sdbus::createProxy(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus")) {
    // Replies to the pings are not method calls, so the rounds do not count their own traffic.
    _callCounter = _connection.addMatch("type='method_call'", [this](sdbus::Message&) {
        _callsReceived.fetch_add(1, std::memory_order_relaxed);
    });
}

void BusSettle::Run() {
    for (int round = 0; round < kMostRounds; ++round) {
        WaitForNotificationsRead();
        const std::uint64_t before = _callsReceived.load(std::memory_order_relaxed);
        {
            std::lock_guard lock(_mutex);
            _asked = true;
            _over = false;
        }
        _wake();
        {
            std::unique_lock lock(_mutex);
            _roundOver.wait(lock, [this] { return _over; });
        }
        // An unchanged count means the round brought no call, so the bus is settled. Relaxed loads
        // suffice because the handover of _over under _mutex orders them.
        if (_callsReceived.load(std::memory_order_relaxed) == before) return;
    }
}

// Running out of patience is not reported; Run simply goes on with the round.
void BusSettle::WaitForNotificationsRead() {
    const auto giveUp = std::chrono::steady_clock::now() + kPatience;
    while (_unreadNotifications() > 0 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::microseconds(20));
}

void BusSettle::Serve() {
    {
        std::lock_guard lock(_mutex);
        if (!_asked) return;
        _asked = false;
    }
    PingClients();
}

sdbus::IProxy& BusSettle::ClientProxy(const std::string& name) {
    auto& proxy = _clients[name];
    if (!proxy) proxy = sdbus::createProxy(_connection, name, "/");
    return *proxy;
}

void BusSettle::PingClients() {
    _busProxy->callMethodAsync("ListNames")
        .onInterface("org.freedesktop.DBus")
        .withTimeout(kPatience)
        .uponReplyInvoke([this](const sdbus::Error* error, std::vector<std::string> names) {
            // A failed listing counts as no clients, so the round still ends and Run is not left
            // waiting.
            if (error) names.clear();
            Pinged(names);
        });
}

void BusSettle::Pinged(const std::vector<std::string>& names) {
    std::vector<std::string> clients;
    // Only unique names start with a colon; well-known names would ping the same connections
    // twice.
    for (const std::string& name : names)
        if (name.starts_with(':') && name != _ownName) clients.push_back(name);
    std::erase_if(_clients, [&](const auto& client) {
        return std::find(clients.begin(), clients.end(), client.first) == clients.end();
    });
    // The extra one stands for the sending loop and is released by the last line. Three clients
    // start at 4; with none, 1 drops to 0 and the round ends at once.
    _missing = clients.size() + 1;
    for (const std::string& name : clients)
        ClientProxy(name)
            .callMethodAsync("Ping")
            .onInterface("org.freedesktop.DBus.Peer")
            .withTimeout(kPatience)
            .uponReplyInvoke([this](const sdbus::Error*) { Answered(); });
    Answered();
}

void BusSettle::Answered() {
    if (--_missing > 0) return;
    {
        std::lock_guard lock(_mutex);
        _over = true;
    }
    _roundOver.notify_one();
}

}  // namespace Kavu::Sim
