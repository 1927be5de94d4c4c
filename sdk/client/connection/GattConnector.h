#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "sdk/client/connection/GattConnection.h"
#include "sdk/client/connection/GattScanner.h"
#include "sdk/client/connection/Subscription.h"

namespace Kavu {

class KavuLogger;
class OneShotTimer;

// Turns the search for the user's watch into one accepted connection: scans, queues the candidates found,
// connects to them one after another, keeps the first one accepted and disconnects the others. When a
// batch is used up it scans again, longer each time nothing new turned up, until the overall time-out
// stops further scanning.
//
// Locks: the queue lock, then inside it the set lock, never the other way round. Both are re-entrant: a
// backend that answers at once comes back into the connector on the same thread while it holds them.
// Whether it was stopped is written under both and checked under one of them wherever the connector goes
// on, so that a stop on one thread and the end of a scan on another leave no candidate behind.
class GattConnector : public std::enable_shared_from_this<GattConnector> {
public:
    // Stops the scan under way and disconnects the candidates.
    ~GattConnector();

    // Starts at once: initialises the backend and scans once it reports ready. A negative timeout means
    // none; 0 counts as already expired. An empty acceptor accepts everything.
    static std::shared_ptr<GattConnector> Create(GattConnection::ConnectionCallback onAccepted,
                                                 std::string nameSubstring, SubscriptionList subscriptions,
                                                 std::vector<std::string> advertisedServices,
                                                 std::chrono::milliseconds timeout,
                                                 GattConnection::Acceptor acceptor);

    // The scanner's device limit: 1 with a name fragment, 4 without.
    std::atomic<int> MaxConnections{1};
    // Per-connection time-out.
    std::atomic<std::chrono::milliseconds> ConnectionTimeout{std::chrono::milliseconds{25000}};

    // Disconnects the candidates, connects no queued one and starts no further scan; a scan under way runs
    // to its end, and no acceptance reaches the on-accepted callback any more.
    void StopAndDisconnect();
    bool Completed() const { return _completed; }

private:
    GattConnector(GattConnection::ConnectionCallback onAccepted, std::string nameSubstring,
                  SubscriptionList subscriptions, std::vector<std::string> advertisedServices,
                  GattConnection::Acceptor acceptor);

    static KavuLogger& Logger();

    // Callbacks that reach this connector only while it exists.
    template <void (GattConnector::*Step)(const std::shared_ptr<GattConnection>&)>
    GattConnection::ConnectionCallback Relay();

    void StartConnectionTimeout(std::chrono::milliseconds timeout);
    void Scan();
    void OnScanFinish();
    void TestConnections(const std::vector<GattScanner::ScanResult>& results);
    void ConnectNext();
    // The acceptor for one candidate, which tells the connector of every verdict against it (a decline,
    // or bytes the acceptor cannot read). Such a candidate stays connected and judged until its time-out,
    // but once every candidate of the batch gave one and none waits, the search goes on at once.
    GattConnection::Acceptor JudgeNotingVerdicts(const std::string& address);
    void OnVerdictAgainst(const std::string& address);
    void OnAccepted(const std::shared_ptr<GattConnection>& conn);
    void OnDeclined(const std::shared_ptr<GattConnection>& conn);

    // Under the queue lock. A candidate lost before any verdict leaves it, so a later scan may find it.
    std::set<std::string, std::less<>> _testedAddresses;
    const std::shared_ptr<GattScanner> _scanner;
    const std::string _nameSubstring;
    std::atomic<std::chrono::milliseconds> _scanTimeout{std::chrono::milliseconds{3000}};
    std::atomic<bool> _hasTimedOut{false};
    // Set by StopAndDisconnect under both locks.
    std::atomic<bool> _stopped{false};
    std::shared_ptr<OneShotTimer> _timer;
    const SubscriptionList _subs;
    GattConnection::Acceptor _acceptor = [](Bytes) { return true; };

    std::recursive_mutex _queueMutex;
    std::deque<std::string> _futureConnections;
    std::recursive_mutex _connectionsMutex;
    // In the order started; one per address.
    std::vector<std::shared_ptr<GattConnection>> _connections;
    // Under the set lock: the addresses in the set that gave a verdict against themselves.
    std::set<std::string, std::less<>> _judgedAgainst;

    const GattConnection::ConnectionCallback _onAccepted;
    std::atomic<bool> _completed{false};
};

}  // namespace Kavu
