/*
 * Turns the radio's callbacks into queues that the caller empties by polling, all guarded by
 * _mutex. ScanServices also opens the link: OnConnected then asks for discovery, and
 * OnServicesDiscovered stores the device's table. ScanCharacteristics and OnValue read that table,
 * so a device's services must be found before its characteristics can be listed. The radio, Log
 * and Fail are called without the mutex held, since Log and Fail lock it themselves.
 */
#include "sim/platform/windows/WindowsBleStack.h"

#include <algorithm>
#include <iterator>

#include "util/Base64.h"
#include "util/Utf16.h"
#include "util/Uuid.h"

namespace Kavu::Sim {

namespace {

using Util::Utf16;
using Winrt::ScanStatus;

std::string Text(const char16_t* wide) {
    return Utf16::ToUtf8(wide);
}

// "{0000fe59-...}" as the radio names it: without braces, full, lower case.
std::string UuidOf(const char16_t* wide) {
    std::string text = Text(wide);
    std::erase(text, '{');
    std::erase(text, '}');
    return Util::Uuid::Full(text);
}

// The opposite of UuidOf: the caller gets its UUIDs in braces, while the tables here hold them
// without.
std::string Braced(const std::string& uuid) {
    return "{" + uuid + "}";
}

}  // namespace

// The radio is given a shared_ptr to the stack, which exists only after construction, so this step
// cannot be part of the constructor. The radio pointer is copied, not moved, as it is still needed
// on the next line.
std::shared_ptr<WindowsBleStack> WindowsBleStack::Create(std::shared_ptr<Radio> radio) {
    auto stack = std::make_shared<WindowsBleStack>(Passkey{}, radio);
    radio->SetCentral(stack);
    return stack;
}

WindowsBleStack::WindowsBleStack(Passkey, std::shared_ptr<Radio> radio)
    : _radio(std::move(radio)), _timers(_radio->GetClock()) {}

WindowsBleStack::~WindowsBleStack() = default;

void WindowsBleStack::StartDeviceScan(const char* const* serviceUuids, std::int32_t count) {
    std::vector<std::string> filter;
    // Ends at the count or at the first null entry, whichever comes first; a null array gives an
    // empty filter.
    for (std::int32_t i = 0; serviceUuids && i < count && serviceUuids[i]; ++i)
        filter.push_back(Util::Uuid::Full(serviceUuids[i]));
    std::uint64_t scan;
    {
        std::lock_guard lock(_mutex);
        _scanning = true;
        // Numbers the scans, so that the timer of an earlier one cannot mark this one as
        // enumerated.
        scan = ++_scan;
        _enumerated = false;
        _finishReported = false;
        _devices.clear();
        _heard.clear();
    }
    Log("Scanning for " + std::to_string(filter.size()) + " services");
    _radio->StartScan(std::move(filter));
    // Every device in range has advertised once by then.
    const RadioLatency& latency = _radio->Latency();
    _timers.After(latency.firstAdvertisement + latency.advertisingInterval, [this, scan] {
        std::lock_guard lock(_mutex);
        if (_scan == scan) _enumerated = true;
    });
}

// Queued devices come first, whatever the state of the scan. After the first round of
// advertisements FINISHED is returned once, then PROCESSING again, because the scan goes on and
// may still find devices. Two devices found in that round give AVAILABLE, AVAILABLE, FINISHED,
// PROCESSING.
ScanStatus WindowsBleStack::PollDevice(Winrt::DeviceUpdate& device) {
    std::lock_guard lock(_mutex);
    if (!_devices.empty()) {
        device = _devices.front();
        _devices.pop_front();
        return ScanStatus::AVAILABLE;
    }
    if (!_scanning) return ScanStatus::FINISHED;
    if (_enumerated && !_finishReported) {
        _finishReported = true;
        return ScanStatus::FINISHED;
    }
    return ScanStatus::PROCESSING;
}

void WindowsBleStack::StopDeviceScan() {
    _radio->StopScan();
    std::lock_guard lock(_mutex);
    // Devices not yet polled are dropped, so the next PollDevice returns FINISHED.
    _scanning = false;
    _devices.clear();
}

// Takes one of three ways: a device with a stored table is answered from it at once, a connected
// one without a table is asked for its services, and any other is connected first.
void WindowsBleStack::ScanServices(const char16_t* deviceId) {
    const std::string address = Text(deviceId);
    bool connected;
    std::uint64_t scan;
    {
        std::lock_guard lock(_mutex);
        _servicesOf = address;
        _servicesDone = false;
        // Lets the timer below see that a later ScanServices has replaced this one.
        scan = ++_serviceScan;
        _services.clear();
        connected = _connected.contains(address);
        if (_tables.contains(address)) {
            QueueServicesLocked();
            return;
        }
    }
    if (connected) {
        _radio->DiscoverServices(address);
        return;
    }
    Log("Connecting to " + address);
    if (!_radio->Connect(address)) {
        std::lock_guard lock(_mutex);
        // The radio refused at once, so polling ends here, unless another device has been asked
        // for in the meantime.
        if (_servicesOf == address) _servicesDone = true;
        return;
    }
    _timers.After(kUnreachableAfter, [this, address, scan] {
        {
            std::lock_guard lock(_mutex);
            // The timer matters only while this request is still waiting for its link; a newer
            // request, a finished one or a link that is up makes it do nothing.
            if (_serviceScan != scan || _servicesDone || _connected.contains(address)) return;
            _servicesDone = true;
        }
        Fail(address + " is unreachable");
        _radio->Disconnect(address);
    });
}

ScanStatus WindowsBleStack::PollService(Winrt::Service& service) {
    std::lock_guard lock(_mutex);
    if (!_services.empty()) {
        Utf16::Write(_services.front(), service.uuid);
        _services.pop_front();
        return ScanStatus::AVAILABLE;
    }
    // The end is reported only after the queue is empty, so services queued together with the done
    // flag are all handed out first.
    return _servicesDone ? ScanStatus::FINISHED : ScanStatus::PROCESSING;
}

void WindowsBleStack::ScanCharacteristics(const char16_t* deviceId, const char16_t* serviceId) {
    const std::string address = Text(deviceId);
    const std::string service = UuidOf(serviceId);
    std::lock_guard lock(_mutex);
    // Answered from the stored table without asking the radio. An unknown device or service leaves
    // the list empty, and the first PollCharacteristic returns FINISHED.
    _characteristics.clear();
    const auto table = _tables.find(address);
    if (table == _tables.end()) return;
    for (const GattService& known : table->second)
        if (known.uuid == service)
            for (const GattCharacteristic& characteristic : known.characteristics)
                _characteristics.push_back(Braced(characteristic.uuid));
}

ScanStatus WindowsBleStack::PollCharacteristic(Winrt::Characteristic& characteristic) {
    std::lock_guard lock(_mutex);
    if (_characteristics.empty()) return ScanStatus::FINISHED;
    Utf16::Write(_characteristics.front(), characteristic.uuid);
    Utf16::Write("", characteristic.userDescription);
    _characteristics.pop_front();
    return ScanStatus::AVAILABLE;
}

bool WindowsBleStack::SubscribeCharacteristic(const char16_t* deviceId, const char16_t* serviceId,
                                              const char16_t* characteristicId) {
    const std::string address = Text(deviceId);
    const std::string characteristic = UuidOf(characteristicId);
    if (!_radio->SetNotifications(address, UuidOf(serviceId), characteristic, true)) {
        Fail("Subscribing to " + characteristic + " on " + address + " failed");
        return false;
    }
    std::lock_guard lock(_mutex);
    // Recorded only once the radio has accepted the request; OnValue drops values whose address
    // and characteristic are not in this set.
    _subscribed.emplace(address, characteristic);
    return true;
}

bool WindowsBleStack::PollData(Winrt::BLEData& data) {
    std::lock_guard lock(_mutex);
    if (_notifications.empty()) return false;
    const Notification& next = _notifications.front();
    // A value longer than the caller's buffer is cut to fit, and the size tells how much was
    // copied.
    const std::size_t size = std::min(next.value.size(), std::size(data.buf));
    std::copy_n(next.value.begin(), size, data.buf);
    data.size = static_cast<std::int16_t>(size);
    Utf16::Write(next.address, data.deviceId);
    Utf16::Write(Braced(next.service), data.serviceUuid);
    Utf16::Write(Braced(next.characteristic), data.characteristicUuid);
    // Has to come last, as next refers to the element removed here.
    _notifications.pop_front();
    return true;
}

bool WindowsBleStack::SendData(const Winrt::BLEData& data) {
    const std::string address = Utf16::Read(data.deviceId);
    // The caller's size is signed and not relied on: -1 becomes 0 and sends an empty value, and
    // one beyond the buffer is reduced to the buffer's length.
    const auto size = static_cast<std::size_t>(std::clamp<int>(data.size, 0, std::size(data.buf)));
    // Sent without response, so the result says only whether the radio took the write.
    const bool sent = _radio->Write(address, UuidOf(data.serviceUuid), UuidOf(data.characteristicUuid),
                                    std::vector<std::uint8_t>(data.buf, data.buf + size), false);
    if (!sent) Fail("Writing to " + address + " failed");
    return sent;
}

void WindowsBleStack::Quit() {
    _radio->StopScan();
    _radio->DisconnectAll();
    // The queues are cleared after the radio was told to stop. Connected addresses and tables are
    // left to OnDisconnected, which removes them link by link.
    std::lock_guard lock(_mutex);
    _scanning = false;
    _devices.clear();
    _services.clear();
    // Makes PollService return FINISHED instead of waiting for a discovery.
    _servicesDone = true;
    _characteristics.clear();
    _subscribed.clear();
    _notifications.clear();
    _lost.clear();
}

void WindowsBleStack::GetError(Winrt::ErrorMessage& error) {
    std::lock_guard lock(_mutex);
    // Reading does not clear the text; it stays until the next failure replaces it.
    Utf16::Write(_error, error.msg);
}

void WindowsBleStack::Disconnect(const char16_t* deviceId) {
    const std::string address = Text(deviceId);
    {
        std::lock_guard lock(_mutex);
        // Ends service polling for this device at once, without waiting for the radio to report
        // the disconnection.
        if (_servicesOf == address) _servicesDone = true;
    }
    _radio->Disconnect(address);
}

void WindowsBleStack::RegisterLogCallback(Winrt::LogCallback callback) {
    std::lock_guard lock(_mutex);
    _log = callback;
}

bool WindowsBleStack::PollDisconnected(Winrt::DeviceUpdate& device) {
    std::lock_guard lock(_mutex);
    if (_lost.empty()) return false;
    Utf16::Write(_lost.front(), device.id);
    _lost.pop_front();
    return true;
}

void WindowsBleStack::OnAdvertisement(const AdvertisementReport& report) {
    std::lock_guard lock(_mutex);
    if (!_scanning) return;
    // The key joins address, name and payload, so an identical repeat is skipped while a changed
    // name or payload queues the device again. Address A, name X and bytes 1, 2, 3 give
    // "A~X~AQID". StartDeviceScan empties the set.
    if (!_heard.insert(report.address + "~" + report.name + "~" + Util::Base64::Encode(report.bytes)).second)
        return;
    Winrt::DeviceUpdate& device = _devices.emplace_back();
    Utf16::Write(report.address, device.id);
    device.isConnectable = true;
    Utf16::Write(report.name, device.name);
    const std::size_t length = std::min(report.bytes.size(), std::size(device.advData));
    std::copy_n(report.bytes.begin(), length, device.advData);
    device.advDataLen = static_cast<std::uint32_t>(length);
}

void WindowsBleStack::OnConnected(const std::string& address) {
    {
        // Recorded before anything else, so that the timer in ScanServices finds the link up and
        // leaves it alone.
        std::lock_guard lock(_mutex);
        _connected.insert(address);
    }
    Log("Connected to " + address);
    _radio->RequestMtu(address, Radio::kLargestMtu);
    _radio->DiscoverServices(address);
}

void WindowsBleStack::OnDisconnected(const std::string& address, DisconnectReason reason) {
    {
        std::lock_guard lock(_mutex);
        // The erase also tells whether the link was ever up. A failed attempt or a requested
        // disconnection is therefore not listed for PollDisconnected.
        const bool wasUp = _connected.erase(address) > 0;
        if (wasUp && reason != DisconnectReason::Requested) _lost.push_back(address);
        // Without its table the device is connected and discovered afresh by the next
        // ScanServices.
        _tables.erase(address);
        std::erase_if(_subscribed, [&](const auto& entry) { return entry.first == address; });
        if (_servicesOf == address) _servicesDone = true;
    }
    // Every reason but a requested disconnection becomes the last error, which GetError returns.
    switch (reason) {
        case DisconnectReason::Requested:
            Log("Disconnected from " + address);
            break;
        case DisconnectReason::ByPeripheral:
            Fail(address + " closed the connection");
            break;
        case DisconnectReason::LinkLoss:
            Fail("Connection to " + address + " lost");
            break;
        case DisconnectReason::ConnectFailed:
            Fail("Could not connect to " + address);
            break;
    }
}

void WindowsBleStack::OnServicesDiscovered(const std::string& address,
                                           const std::vector<GattService>& services) {
    std::lock_guard lock(_mutex);
    _tables[address] = services;
    // The table is kept in any case, but queued only if a poller still waits for this device.
    // After a timeout or a Disconnect the waiting is over, and the services are not queued.
    if (_servicesOf == address && !_servicesDone) QueueServicesLocked();
}

void WindowsBleStack::OnMtuChanged(const std::string&, int) {}

void WindowsBleStack::OnNotificationStateChanged(const std::string&, const std::string&, bool) {}

void WindowsBleStack::OnValue(const std::string& address, const std::string& characteristic,
                              const std::vector<std::uint8_t>& value) {
    std::lock_guard lock(_mutex);
    if (!_subscribed.contains({address, characteristic})) return;
    std::string service;
    // The radio reports a value without its service, so the service is looked up by
    // characteristic. If several services contain it the last one is used, and if none does the
    // name stays empty.
    for (const GattService& known : _tables[address])
        if (std::any_of(known.characteristics.begin(), known.characteristics.end(),
                        [&](const GattCharacteristic& c) { return c.uuid == characteristic; }))
            service = known.uuid;
    _notifications.push_back({address, service, characteristic, value});
}

void WindowsBleStack::OnWriteDone(const std::string&, const std::string&) {}

// The caller must hold _mutex. The services and the done flag are set under the same lock, so
// PollService cannot see one without the other.
void WindowsBleStack::QueueServicesLocked() {
    for (const GattService& service : _tables[_servicesOf]) _services.push_back(Braced(service.uuid));
    _servicesDone = true;
}

void WindowsBleStack::Log(const std::string& text) {
    Winrt::LogCallback log;
    {
        std::lock_guard lock(_mutex);
        // The callback is copied under the lock and called after it is released, so it may call
        // back into the stack. The text it gets is a temporary, valid only during the call.
        log = _log;
    }
    if (log) log(Utf16::FromUtf8(text).c_str());
}

void WindowsBleStack::Fail(const std::string& text) {
    {
        std::lock_guard lock(_mutex);
        // Stored before logging, so a log callback that asks for the error already gets this one.
        _error = text;
    }
    Log(text);
}

}  // namespace Kavu::Sim
