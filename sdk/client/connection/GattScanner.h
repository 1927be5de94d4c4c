#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/client/transport/Callback.h"

class Gatt;

namespace Kavu {

class KavuLogger;
class OneShotTimer;

// Runs one BLE scan at a time, keeps the devices whose name or advertisement holds a name fragment, and
// ends the scan when enough new devices were collected or when its time-out expires. Must be owned by a
// std::shared_ptr: reports and the time-out reach it through weak references, so a scanner that is gone
// simply hears nothing more.
class GattScanner : public std::enable_shared_from_this<GattScanner> {
public:
    struct ScanResult {
        std::string name;
        std::string address;
        // The advertisement decoded as UTF-8 and lower-cased; empty without one.
        std::string adString;

        // Equal addresses, or failing that this result's non-empty name equals the other's. The hash does
        // not follow it (address and name both count), so the result set treats two results as one only
        // when they are equal and hash alike, as a hash set comparing full hash codes first does.
        bool operator==(const ScanResult& other) const;
    };

    static Gatt& BLE();

    GattScanner() : GattScanner(std::vector<std::string>{}) {}
    // No services: the platform scans without a filter.
    explicit GattScanner(std::vector<std::string> advertisedServices);

    // onFinish runs once the scan ends, on the thread that ended it: the reporting thread for the device
    // limit, a timer thread for the time-out. timeout in ms; not positive means no time-out. maxDevices
    // below 1 means no limit.
    void Scan(std::function<void()> onFinish, std::string_view nameSubstring,
              std::chrono::milliseconds timeout, int maxDevices);
    std::vector<ScanResult> PeekResults() const;
    std::vector<ScanResult> PopResults();
    // An address its owner has tried: reporting it never counts towards a scan's device limit, so that
    // a device passed over cannot end every scan before the others are heard.
    void MarkTried(std::string address);
    // Drops the results of this address, so that the next scan that reports it finds it anew.
    void Forget(std::string_view address);
    void StopScanning();
    // Between the start of a scan and StopScanning.
    bool Scanning() const { return _scanning; }
    void Terminate();

private:
    static KavuLogger& Logger();

    void StartScanning(std::function<void()> onFinish, std::chrono::milliseconds timeout);
    void StartScanTimeout(std::uint64_t scan, std::chrono::milliseconds timeout,
                          std::function<void()> onTimeout);
    void OnScanTimeout(std::uint64_t scan, const std::function<void()>& onTimeout);
    // Whether the caller ends this scan: true once per scan, for the first of its time-out and its
    // device limit, and never for a scan that was stopped or followed by another.
    bool ClaimFinish(std::uint64_t scan);
    void ProcessScanResult(std::string_view address, std::string_view name, Bytes advertisedData,
                           const std::function<void()>& onMaxDevices);
    // Under _resultsMutex.
    bool Contains(const ScanResult& result) const;
    std::ptrdiff_t NewResults() const;
    // Under _filterMutex and _resultsMutex: the new results of addresses not tried.
    std::ptrdiff_t NewUntried() const;

    // Guards the timer, the scan's number and, for writes, _isAccepting.
    mutable std::mutex _timerMutex;
    std::shared_ptr<OneShotTimer> _scanTimer;
    std::uint64_t _scan = 0;

    // The filter lock guards the fragment and the limit; the set lock is taken inside it, never around it.
    mutable std::mutex _filterMutex;
    std::string _nameSubstring;
    int _maxDevices = 0;
    std::set<std::string, std::less<>> _tried;

    std::atomic<bool> _isAccepting{true};
    std::atomic<bool> _scanning{false};
    const std::vector<std::string> _advertisedServices;

    mutable std::mutex _resultsMutex;
    std::ptrdiff_t _previouslyFound = 0;
    // In the order found, so that candidates are tried in that order.
    std::vector<ScanResult> _scanResults;
};

}  // namespace Kavu

template <>
struct std::hash<Kavu::GattScanner::ScanResult> {
    std::size_t operator()(const Kavu::GattScanner::ScanResult& result) const noexcept {
        return std::hash<std::string>{}(result.address) + std::hash<std::string>{}(result.name);
    }
};
