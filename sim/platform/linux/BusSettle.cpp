#include "sim/platform/linux/BusSettle.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <algorithm>

namespace Kavu::Sim {

namespace {

// Bounds for a client that has stopped reading or answering: its frames then go on without it.
constexpr std::chrono::seconds kPatience{2};
constexpr int kMostRounds = 100;

struct Answers {
    std::mutex mutex;
    std::condition_variable arrived;
    std::size_t missing = 0;

    void One() {
        {
            std::lock_guard lock(mutex);
            --missing;
        }
        arrived.notify_one();
    }
};

}  // namespace

BusSettle::BusSettle(sdbus::IConnection& connection, std::function<int()> unreadNotifications)
    : _connection(connection),
      _unreadNotifications(std::move(unreadNotifications)),
      _ownName(connection.getUniqueName()),
      _busProxy(sdbus::createProxy(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus")) {
    _callCounter = _connection.addMatch("type='method_call'", [this](sdbus::Message&) {
        _callsReceived.fetch_add(1, std::memory_order_relaxed);
    });
}

BusSettle::~BusSettle() = default;

void BusSettle::Run() {
    for (int round = 0; round < kMostRounds; ++round) {
        WaitForNotificationsRead();
        const std::uint64_t before = _callsReceived.load(std::memory_order_relaxed);
        PingClients();
        if (_callsReceived.load(std::memory_order_relaxed) == before) return;
    }
}

void BusSettle::WaitForNotificationsRead() {
    const auto giveUp = std::chrono::steady_clock::now() + kPatience;
    while (_unreadNotifications() > 0 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::microseconds(20));
}

sdbus::IProxy& BusSettle::ClientProxy(const std::string& name) {
    auto& proxy = _clients[name];
    if (!proxy) proxy = sdbus::createProxy(_connection, name, "/");
    return *proxy;
}

void BusSettle::PingClients() {
    std::vector<std::string> names;
    _busProxy->callMethod("ListNames").onInterface("org.freedesktop.DBus").storeResultsTo(names);
    std::erase_if(names,
                  [this](const std::string& name) { return !name.starts_with(':') || name == _ownName; });
    std::erase_if(_clients, [&](const auto& client) {
        return std::find(names.begin(), names.end(), client.first) == names.end();
    });

    auto answers = std::make_shared<Answers>();
    answers->missing = names.size();
    for (const std::string& name : names) {
        ClientProxy(name)
            .callMethodAsync("Ping")
            .onInterface("org.freedesktop.DBus.Peer")
            .withTimeout(kPatience)
            .uponReplyInvoke([answers](const sdbus::Error*) { answers->One(); });
    }
    std::unique_lock lock(answers->mutex);
    answers->arrived.wait(lock, [&] { return answers->missing == 0; });
}

}  // namespace Kavu::Sim
