/*
 * Runs one timed advertisement scan at a time and gathers matching devices in a list that outlives
 * the scan. Scan stores the filter, marks how many results are already there, then starts the
 * timer and the platform scan; reports pass through ProcessScanResult, which decodes, filters and
 * stores them. A scan finishes by time-out or by the device limit, and both go through
 * ClaimFinish, so its finish callback runs at most once; StopScanning ends it without that
 * callback. Where the filter and results locks are held together, the filter lock is taken first.
 */
#include "sdk/client/connection/GattScanner.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "sdk/client/KavuLogger.h"
#include "sdk/client/connection/OneShotTimer.h"
#include "sdk/client/transport/Gatt.h"
#include "sdk/client/transport/GattImpl.h"
#include "sdk/client/transport/JavaThreadAttacher.h"
#include "util/Utf8Case.h"

namespace Kavu {

namespace {

constexpr int kAllRecordTypes = 255;

// Length of the well-formed UTF-8 sequence at bytes[0], or 0; `valid` is how many leading bytes belong to
// a well-formed prefix (at least 1), which is what one replacement character stands for.
std::size_t SequenceLength(Bytes bytes, std::size_t& valid) {
    // The caller must pass at least one byte. Stray continuation bytes, C0, C1 and anything from
    // F5 up match no branch and leave the length 0. The narrowed second-byte ranges reject
    // overlong forms (E0, F0), surrogates (ED) and code points above U+10FFFF (F4).
    const std::uint8_t lead = bytes[0];
    std::size_t length = 0;
    std::uint8_t low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    }
    valid = 1;
    if (length == 0) return 0;
    // The narrowed range holds for the second byte only, so the loop step restores 80 to BF. For
    // E2 82 41 the second byte passes, the third does not: the result is 0 with valid at 2, and
    // decoding resumes at 41.
    for (std::size_t i = 1; i < length; ++i, low = 0x80, high = 0xBF) {
        if (i >= bytes.size() || bytes[i] < low || bytes[i] > high) return 0;
        valid = i + 1;
    }
    return length;
}

// Advertisements are binary records, so ill-formed sequences are the rule: each maximal ill-formed part
// becomes one U+FFFD, as the platforms' UTF-8 decoders do.
std::string DecodeUtf8(Bytes bytes) {
    std::string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        // At least 1 on every path, so the loop always advances; on ill-formed input
        // SequenceLength sets it to the length of the part to replace.
        std::size_t consumed = 1;
        if (bytes[0] < 0x80) {
            text.push_back(static_cast<char>(bytes[0]));
        } else if (const std::size_t length = SequenceLength(bytes, consumed)) {
            text.append(reinterpret_cast<const char*>(bytes.data()), length);
            consumed = length;
        } else {
            text.append("\xEF\xBF\xBD");
        }
        bytes = bytes.subspan(consumed);
    }
    return text;
}

std::string_view AfterLastDash(std::string_view address) {
    const auto dash = address.rfind('-');
    return dash == std::string_view::npos ? address : address.substr(dash + 1);
}

}  // namespace

// Empty names never match each other, so nameless devices are told apart by address alone.
bool GattScanner::ScanResult::operator==(const ScanResult& other) const {
    return address == other.address || (!name.empty() && name == other.name);
}

Gatt& GattScanner::BLE() {
    return GattImpl::Instance();
}

KavuLogger& GattScanner::Logger() {
    // Never deleted, so it can still be used while other static objects are destroyed at exit.
    static auto* logger = new KavuLogger("GattScanner");
    return *logger;
}

GattScanner::GattScanner(std::vector<std::string> advertisedServices)
    : _advertisedServices(std::move(advertisedServices)) {}

void GattScanner::Scan(std::function<void()> onFinish, std::string_view nameSubstring,
                       std::chrono::milliseconds timeout, int maxDevices) {
    Logger().Trace("Scan for device {0}. Timeout: {1}, maxDevices {2}", nameSubstring, timeout.count(),
                   maxDevices);
    {
        std::lock_guard filter(_filterMutex);
        _maxDevices = maxDevices;
        // Lower-cased once here, because reports are lower-cased before the search, which makes
        // the match ignore case.
        _nameSubstring = Kavu::Util::LowerUtf8(nameSubstring);
    }
    {
        std::lock_guard results(_resultsMutex);
        // Results kept from earlier scans stay in front of this mark: with 3 kept, the new ones
        // start at index 3, and only those count towards the limit.
        _previouslyFound = static_cast<std::ptrdiff_t>(_scanResults.size());
    }
    BLE().BluetoothConnectionPriority(Gatt::ConnectionPriority::High);
    BLE().BluetoothScanMode(Gatt::ScanMode::LowLatency);
    StartScanning(std::move(onFinish), timeout);
}

std::vector<GattScanner::ScanResult> GattScanner::PeekResults() const {
    std::lock_guard results(_resultsMutex);
    return _scanResults;
}

std::vector<GattScanner::ScanResult> GattScanner::PopResults() {
    std::lock_guard results(_resultsMutex);
    Logger().Trace("Popping {0} devices", _scanResults.size());
    // Reset together with the list; a mark left at 3 over an empty list would make NewResults
    // negative.
    _previouslyFound = 0;
    return std::exchange(_scanResults, {});
}

// A tried device is still stored when reported, but no longer counts towards the device limit, so
// it cannot end a scan by itself.
void GattScanner::MarkTried(std::string address) {
    std::lock_guard filter(_filterMutex);
    _tried.insert(std::move(address));
}

// Drops both the tried mark and the stored result, so the device counts as new when it is reported
// again. The two locks are taken one after the other, not nested.
void GattScanner::Forget(std::string_view address) {
    {
        std::lock_guard filter(_filterMutex);
        if (const auto tried = _tried.find(address); tried != _tried.end()) _tried.erase(tried);
    }
    std::lock_guard results(_resultsMutex);
    const auto forgotten =
        std::erase_if(_scanResults, [&](const ScanResult& r) { return r.address == address; });
    _previouslyFound = std::max<std::ptrdiff_t>(0, _previouslyFound - static_cast<std::ptrdiff_t>(forgotten));
}

void GattScanner::StopScanning() {
    Logger().Debug("StopScanning");
    std::shared_ptr<OneShotTimer> timer;
    {
        std::lock_guard lock(_timerMutex);
        _isAccepting = false;
        _scanning = false;
        // Moved out under the lock and closed after it, as a time-out handler needs the same lock
        // in ClaimFinish. Without a timer there is nothing to close.
        timer = std::move(_scanTimer);
    }
    if (timer) timer->Close();
    BLE().StopScan();
}

void GattScanner::Terminate() {
    StopScanning();
    BLE().DeInitialize({});
    std::lock_guard results(_resultsMutex);
    _scanResults.clear();
}

void GattScanner::StartScanning(std::function<void()> onFinish, std::chrono::milliseconds timeout) {
    // Needs a scanner owned by a std::shared_ptr. The callbacks hold it weakly, so a pending scan
    // does not keep it alive.
    const std::weak_ptr<GattScanner> weak = shared_from_this();
    std::uint64_t scan;
    {
        std::lock_guard lock(_timerMutex);
        // The new number makes the callbacks of earlier scans fail their claim. Accepting is
        // switched on before the platform scan starts, since reports that arrive while it is off
        // are dropped.
        scan = ++_scan;
        _isAccepting = true;
        _scanning = true;
    }
    // Passed as a copy, and before the next statement moves the callback away: both endings need
    // it.
    StartScanTimeout(scan, timeout, onFinish);
    auto endEarly = [weak, scan, onFinish = std::move(onFinish)] {
        const auto self = weak.lock();
        if (!self || !self->ClaimFinish(scan)) return;
        Logger().Debug("Maximum devices reached");
        Logger().Trace("MaxDevices found");
        self->StopScanning();
        if (onFinish) onFinish();
    };
    BLE().ScanForPeripheralsWithServices(
        _advertisedServices,
        [weak, endEarly](std::string_view address, std::string_view name) {
            if (const auto self = weak.lock()) self->ProcessScanResult(address, name, {}, endEarly);
        },
        [weak, endEarly](std::string_view address, std::string_view name, int, Bytes advertisement) {
            if (const auto self = weak.lock())
                self->ProcessScanResult(address, name, advertisement, endEarly);
        },
        false, true, kAllRecordTypes);
}

void GattScanner::StartScanTimeout(std::uint64_t scan, std::chrono::milliseconds timeout,
                                   std::function<void()> onTimeout) {
    Logger().Trace("StartScanTimeout {0}", timeout.count());
    // Without a positive time-out no timer exists, and the scan runs until the device limit or
    // StopScanning.
    if (timeout <= std::chrono::milliseconds::zero()) return;
    auto timer = std::make_shared<OneShotTimer>(timeout);
    timer->SetHandler([weak = weak_from_this(), scan, onTimeout = std::move(onTimeout)] {
        if (const auto self = weak.lock()) self->OnScanTimeout(scan, onTimeout);
    });
    std::shared_ptr<OneShotTimer> previous;
    {
        std::lock_guard lock(_timerMutex);
        // Stopped, or followed by another scan, before its time-out was set.
        if (scan != _scan || !_isAccepting) return;
        previous = std::exchange(_scanTimer, timer);
    }
    if (previous) previous->Close();
    timer->Start();
}

// Checks and clears in one locked step. If time-out and device limit meet in scan 5, the first
// gets true and the second finds accepting off; a late handler of scan 4 fails on the number.
bool GattScanner::ClaimFinish(std::uint64_t scan) {
    std::lock_guard lock(_timerMutex);
    if (scan != _scan || !_isAccepting) return false;
    _isAccepting = false;
    return true;
}

void GattScanner::OnScanTimeout(std::uint64_t scan, const std::function<void()>& onTimeout) {
    // A handler that started while its scan was stopped, replaced or ended by the device limit finds
    // another scan, or none that accepts.
    if (!ClaimFinish(scan)) return;
    // Comes before StopScanning calls the Bluetooth backend, as JNI calls need a thread attached
    // to the Java VM.
    JavaThreadAttacher::AttachCurrentThread();
    Logger().Trace("ScanTimeout");
    // Must precede the finish callback, which may start the next scan; stopping afterwards would
    // end that one.
    StopScanning();
    bool nameless;
    {
        std::lock_guard results(_resultsMutex);
        // The count is needed because all_of is true for an empty list, and a scan that found
        // nothing new should not give this message.
        nameless = NewResults() > 0 &&
                   std::all_of(_scanResults.begin(), _scanResults.end(),
                               [](const ScanResult& r) { return r.name.empty() && r.adString.empty(); });
    }
    if (nameless) {
        bool byName;
        {
            // Taken only after the results lock is released, which keeps the lock order of
            // ProcessScanResult.
            std::lock_guard filter(_filterMutex);
            byName = !_nameSubstring.empty();
        }
        if (byName)
            Logger().Warning(
                "None of the scanned devices supply a name or advertisement package. "
                "Connect by watch name will not work.");
        else
            Logger().Debug("None of the scanned devices supply a name or advertisement package.");
    }
    if (onTimeout) onTimeout();
}

void GattScanner::ProcessScanResult(std::string_view address, std::string_view name, Bytes advertisedData,
                                    const std::function<void()>& onMaxDevices) {
    if (!_isAccepting) return;
    const std::string adString = Kavu::Util::LowerUtf8(DecodeUtf8(advertisedData));
    bool endsScan = false;
    {
        std::lock_guard filter(_filterMutex);
        Logger().Debug("ProcessScanResult: name={0} address={1} nameString=({2}) looking for ({3})", name,
                       AfterLastDash(address), adString, _nameSubstring);
        // A match in either the advertisement or the name is enough, and an empty fragment lets
        // every device through. "Watch" is stored as "watch" and so finds "MyWATCH 2".
        if (!_nameSubstring.empty() && adString.find(_nameSubstring) == std::string::npos &&
            Kavu::Util::LowerUtf8(name).find(_nameSubstring) == std::string::npos)
            return;
        std::lock_guard results(_resultsMutex);
        const bool limited = _maxDevices >= 1;
        if (!limited || NewUntried() < _maxDevices) {
            Logger().Trace("_scanResults.Add {0})({1}", address, adString);
            ScanResult result{std::string(name), std::string(address), adString};
            if (!Contains(result)) _scanResults.push_back(std::move(result));
        } else {
            Logger().Trace("Not adding {0}", adString);
        }
        // Counted again after the insertion. With a limit of 1, a tried device leaves the count at
        // 0 and the scan goes on; the next untried one raises it to 1 and ends it.
        endsScan = limited && NewUntried() >= _maxDevices;
    }
    // Called after releasing the locks: ending the scan goes on into the connector, which may scan again.
    // It claims the scan's end, which its time-out may have ended at the same moment.
    if (endsScan) onMaxDevices();
}

// The caller holds the results lock.
bool GattScanner::Contains(const ScanResult& result) const {
    const std::size_t hash = std::hash<ScanResult>{}(result);
    return std::any_of(_scanResults.begin(), _scanResults.end(), [&](const ScanResult& existing) {
        return std::hash<ScanResult>{}(existing) == hash && existing == result;
    });
}

// Reads the tried addresses and the results, so the caller holds both locks. The minimum keeps the
// start inside the list should the mark exceed its size.
std::ptrdiff_t GattScanner::NewUntried() const {
    const auto from = std::min<std::ptrdiff_t>(_previouslyFound, std::ssize(_scanResults));
    return std::count_if(_scanResults.begin() + from, _scanResults.end(),
                         [this](const ScanResult& r) { return !_tried.contains(r.address); });
}

std::ptrdiff_t GattScanner::NewResults() const {
    return static_cast<std::ptrdiff_t>(_scanResults.size()) - _previouslyFound;
}

}  // namespace Kavu
