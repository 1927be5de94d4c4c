#include "sdk/client/connection/GattConnector.h"

#include <algorithm>
#include <utility>

#include "sdk/client/KavuLogger.h"
#include "sdk/client/connection/OneShotTimer.h"
#include "sdk/client/transport/Gatt.h"
#include "sdk/client/transport/GattImpl.h"

namespace Kavu {

namespace {

constexpr std::chrono::milliseconds kLongestScan{35000};

}  // namespace

std::shared_ptr<GattConnector> GattConnector::Create(GattConnection::ConnectionCallback onAccepted,
                                                     std::string nameSubstring,
                                                     SubscriptionList subscriptions,
                                                     std::vector<std::string> advertisedServices,
                                                     std::chrono::milliseconds timeout,
                                                     GattConnection::Acceptor acceptor) {
    std::shared_ptr<GattConnector> connector(
        new GattConnector(std::move(onAccepted), std::move(nameSubstring), std::move(subscriptions),
                          std::move(advertisedServices), std::move(acceptor)));
    connector->StartConnectionTimeout(timeout);
    GattImpl::Instance().Initialize(
        true, false,
        [weak = std::weak_ptr(connector)] {
            if (const auto self = weak.lock()) self->Scan();
        },
        [](std::string_view error) { Logger().Error("BLE error: {0}", error); });
    return connector;
}

GattConnector::GattConnector(GattConnection::ConnectionCallback onAccepted, std::string nameSubstring,
                             SubscriptionList subscriptions, std::vector<std::string> advertisedServices,
                             GattConnection::Acceptor acceptor)
    : _scanner(std::make_shared<GattScanner>(std::move(advertisedServices))),
      _nameSubstring(std::move(nameSubstring)),
      _timer(std::make_shared<OneShotTimer>()),
      _subs(std::move(subscriptions)),
      _onAccepted(std::move(onAccepted)) {
    if (acceptor) _acceptor = std::move(acceptor);
    MaxConnections = _nameSubstring.empty() ? 4 : 1;
}

GattConnector::~GattConnector() {
    _timer->Close();
    StopAndDisconnect();
    if (_scanner->Scanning()) _scanner->StopScanning();
}

KavuLogger& GattConnector::Logger() {
    static auto* logger = new KavuLogger("GattConnector");
    return *logger;
}

template <void (GattConnector::*Step)(const std::shared_ptr<GattConnection>&)>
GattConnection::ConnectionCallback GattConnector::Relay() {
    return [weak = weak_from_this()](const std::shared_ptr<GattConnection>& conn) {
        if (const auto self = weak.lock()) (self.get()->*Step)(conn);
    };
}

void GattConnector::StopAndDisconnect() {
    std::lock_guard queue(_queueMutex);
    std::lock_guard set(_connectionsMutex);
    // Set first: a backend that reports the disconnections at once must not start a scan from OnDeclined.
    _hasTimedOut = true;
    _stopped = true;
    _futureConnections.clear();
    // Taken out before disconnecting, as those reports may come back into the set.
    for (const auto& conn : std::exchange(_connections, {})) conn->Disconnect();
}

void GattConnector::StartConnectionTimeout(std::chrono::milliseconds timeout) {
    if (timeout < std::chrono::milliseconds::zero()) return;
    if (timeout == std::chrono::milliseconds::zero()) {
        _hasTimedOut = true;
        return;
    }
    _hasTimedOut = false;
    _timer = std::make_shared<OneShotTimer>(timeout, [weak = weak_from_this()] {
        if (const auto self = weak.lock()) self->_hasTimedOut = true;
    });
    _timer->Start();
}

void GattConnector::Scan() {
    if (_hasTimedOut) {
        Logger().Info("No bluetooth device was found");
        return;
    }
    _scanner->Scan(
        [weak = weak_from_this()] {
            if (const auto self = weak.lock()) self->OnScanFinish();
        },
        _nameSubstring, _scanTimeout, MaxConnections);
}

void GattConnector::OnScanFinish() {
    Logger().Trace("OnScanFinish");
    if (_hasTimedOut) {
        Logger().Debug("Device scan timed out");
        return;
    }
    const auto results = _scanner->PeekResults();
    bool anyNew;
    {
        std::lock_guard queue(_queueMutex);
        anyNew = std::any_of(results.begin(), results.end(), [this](const GattScanner::ScanResult& result) {
            return !_testedAddresses.contains(result.address);
        });
    }
    if (anyNew) {
        TestConnections(results);
        return;
    }
    Logger().Debug("No new devices found. Scanning again");
    _scanner->PopResults();
    _scanTimeout = std::min(2 * _scanTimeout.load(), kLongestScan);
    Scan();
}

void GattConnector::TestConnections(const std::vector<GattScanner::ScanResult>& results) {
    {
        std::lock_guard queue(_queueMutex);
        if (_stopped) return;
        // Addresses tried before had their verdict; the result set may hold an address under two names,
        // and it is one device.
        for (const auto& result : results) {
            if (!_testedAddresses.insert(result.address).second) continue;
            _scanner->MarkTried(result.address);
            _futureConnections.push_back(result.address);
        }
    }
    ConnectNext();
}

void GattConnector::ConnectNext() {
    Logger().Trace("ConnectNext");
    std::lock_guard queue(_queueMutex);
    if (_stopped || _futureConnections.empty()) return;
    const std::string address = std::move(_futureConnections.front());
    _futureConnections.pop_front();
    const auto conn = std::make_shared<GattConnection>(address, _subs, JudgeNotingVerdicts(address));
    Logger().Trace("GattConnection({0})", address);
    // A log sink may have stopped this connector (the queue lock is re-entrant).
    if (_stopped) return;
    // Held until it is connecting, so that an acceptance on another thread either misses it or finds it
    // registered and disconnects it.
    std::lock_guard set(_connectionsMutex);
    if (std::none_of(_connections.begin(), _connections.end(),
                     [&](const auto& other) { return *other == *conn; }))
        _connections.push_back(conn);
    conn->Connect(Relay<&GattConnector::OnAccepted>(), Relay<&GattConnector::OnDeclined>(), ConnectionTimeout,
                  [weak = weak_from_this()](const std::shared_ptr<GattConnection>&) {
                      if (const auto self = weak.lock()) self->ConnectNext();
                  });
}

GattConnection::Acceptor GattConnector::JudgeNotingVerdicts(const std::string& address) {
    return [weak = weak_from_this(), acceptor = _acceptor, address](Bytes data) {
        bool accepted = false;
        try {
            accepted = acceptor(data);
        } catch (...) {
            if (const auto self = weak.lock()) self->OnVerdictAgainst(address);
            throw;
        }
        if (!accepted)
            if (const auto self = weak.lock()) self->OnVerdictAgainst(address);
        return accepted;
    };
}

void GattConnector::OnVerdictAgainst(const std::string& address) {
    bool batchJudged;
    {
        // Both, in their order: a candidate leaves the queue and joins the set under the queue lock.
        std::lock_guard queue(_queueMutex);
        std::lock_guard set(_connectionsMutex);
        _judgedAgainst.insert(address);
        batchJudged = !_stopped && !_completed && _futureConnections.empty() &&
                      std::all_of(_connections.begin(), _connections.end(), [this](const auto& conn) {
                          return _judgedAgainst.contains(conn->Address());
                      });
    }
    if (batchJudged && !_scanner->Scanning()) Scan();
}

void GattConnector::OnAccepted(const std::shared_ptr<GattConnection>& conn) {
    Logger().Trace("OnAccepted");
    {
        std::lock_guard set(_connectionsMutex);
        // Stopped, another connection already won, or not (any longer) a candidate of this connector.
        if (_stopped || std::find(_connections.begin(), _connections.end(), conn) == _connections.end())
            return;
        // Before the others go: their disconnect reports may come back at once and must not scan.
        _completed = true;
        // Taken out before disconnecting, as those reports may come back into the set.
        for (const auto& other : std::exchange(_connections, {}))
            if (!(*other == *conn)) other->Disconnect();
    }
    if (_onAccepted) _onAccepted(conn);
}

void GattConnector::OnDeclined(const std::shared_ptr<GattConnection>& conn) {
    bool scanAgain;
    {
        std::lock_guard set(_connectionsMutex);
        std::erase(_connections, conn);
        _judgedAgainst.erase(conn->Address());
        Logger().Trace("OnDeclined {0}. {1} remain.", conn->Address(), _connections.size());
        if (Logger().IsEnabledFor(LogLevel::Verbose))
            for (const auto& other : _connections) Logger().Verbose("Remains: {0}", other->Address());
        scanAgain = _connections.empty() && !_completed;
    }
    // A stopped or completed connector may hold the set lock further up (its disconnect reports may come
    // at once), so it must not take the queue lock here; it wants no more candidates anyway.
    if (_stopped || _completed) {
        if (scanAgain) Scan();
        return;
    }
    // Outside the set lock: both paths go on into the queue lock. A candidate that never connected has
    // not moved the queue on; the candidates still waiting behind it get their turn before a new scan.
    bool candidatesWaiting;
    {
        std::lock_guard queue(_queueMutex);
        // Nobody judged it: the next scan that reports it may try it again. A declined or timed-out one
        // stays passed over.
        if (conn->LostBeforeVerdict()) {
            _testedAddresses.erase(conn->Address());
            _scanner->Forget(conn->Address());
        }
        candidatesWaiting = !_futureConnections.empty();
    }
    if (!scanAgain) return;
    if (candidatesWaiting)
        ConnectNext();
    else if (!_scanner->Scanning())
        Scan();
}

}  // namespace Kavu
