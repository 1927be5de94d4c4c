/*
 * Stands in for the BLE stack with queues that a test fills and the driver empties. A scan call
 * copies the list stored for its device or service into a working queue, and each poll then pops
 * one entry and returns AVAILABLE until the queue is empty and it returns FINISHED. Scans, stops,
 * subscriptions, sends, disconnects and Quit are written down as text lines for TakeCalls, while
 * polls, error reads and the log registration leave no line. One mutex guards all of this state,
 * since test and driver may call from different threads.
 */
#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "sim/platform/windows/library/WinrtStack.h"
#include "util/Utf16.h"

// A Windows BLE stack that hands out what a test put in and writes down every call it gets, to stand
// behind the loadable library instead of the simulated radio. Thread-safe.
class ScriptedWinrtStack : public Kavu::Sim::Winrt::WinrtStack {
public:
    using ScanStatus = Kavu::Sim::Winrt::ScanStatus;
    using Utf16 = Kavu::Util::Utf16;

    // The length is passed apart from the bytes, so a test can report one that differs from
    // advData.size(). The bytes must fit into device.advData, as the copy is bounded only by the
    // vector.
    void AddDevice(const std::string& id, const std::string& name, std::vector<std::uint8_t> advData,
                   std::uint32_t advDataLen) {
        Kavu::Sim::Winrt::DeviceUpdate device{};
        Utf16::Write(id, device.id);
        Utf16::Write(name, device.name);
        std::copy(advData.begin(), advData.end(), device.advData);
        device.advDataLen = advDataLen;
        std::lock_guard lock(_mutex);
        _devices.push_back(device);
    }
    // The services a service scan of the device finds, then its characteristics; GUID text in braces.
    void SetServices(const std::string& id, std::vector<std::string> services) {
        // Replaces the earlier list, but a scan already under way keeps its own copy, so the
        // change shows from the next ScanServices on.
        std::lock_guard lock(_mutex);
        _servicesOf[id] = std::move(services);
    }
    void SetCharacteristics(const std::string& service, std::vector<std::string> characteristics) {
        std::lock_guard lock(_mutex);
        _characteristicsOf[service] = std::move(characteristics);
    }
    // A service scan of it finds nothing until the device is disconnected.
    void NeverAnswers(const std::string& id) {
        // The id stays in the set until Disconnect erases it, so a device can be silent over
        // several scans.
        std::lock_guard lock(_mutex);
        _silent.insert(id);
    }
    // As with AddDevice, size is stored as given and not derived from buf, which must fit into
    // data.buf. The entry waits for PollData whether or not anyone has subscribed.
    void AddNotification(const std::string& id, const std::string& characteristic,
                         std::vector<std::uint8_t> buf, std::int16_t size) {
        Kavu::Sim::Winrt::BLEData data{};
        std::copy(buf.begin(), buf.end(), data.buf);
        data.size = size;
        Utf16::Write(id, data.deviceId);
        Utf16::Write(characteristic, data.characteristicUuid);
        std::lock_guard lock(_mutex);
        _data.push_back(data);
    }
    // Error texts for the next reads; the last one stays.
    void SetErrors(std::vector<std::string> errors) {
        // The list must not be empty, because GetError reads its front without a check. With {"A",
        // "B"} the reads give A, B, B and so on.
        std::lock_guard lock(_mutex);
        _errors.assign(errors.begin(), errors.end());
    }
    void LoseLink(const std::string& id) {
        // Each call queues one report, which a single PollDisconnected hands out. The device's
        // services and silence stay as they were.
        std::lock_guard lock(_mutex);
        _lost.push_back(id);
    }

    // Leaves the list empty, so that the next check sees only the calls made since this one.
    std::vector<std::string> TakeCalls() {
        std::lock_guard lock(_mutex);
        return std::exchange(_calls, {});
    }

    void StartDeviceScan(const char* const* serviceUuids, std::int32_t count) override {
        std::string call = "StartDeviceScan";
        for (std::int32_t i = 0; i < count; ++i) call += std::string(" ") + serviceUuids[i];
        // Reads one entry past count, so the caller's array must have count + 1 entries with a
        // null at the end. A missing null shows up in the recorded call and fails a comparison
        // with the expected text.
        if (serviceUuids[count] != nullptr) call += " <unterminated>";
        Note(call);
    }
    ScanStatus PollDevice(Kavu::Sim::Winrt::DeviceUpdate& device) override {
        std::lock_guard lock(_mutex);
        // Devices don't depend on StartDeviceScan: those not yet polled stay queued over a stop
        // and come out in the next scan.
        if (_devices.empty()) return ScanStatus::FINISHED;
        device = _devices.front();
        _devices.pop_front();
        return ScanStatus::AVAILABLE;
    }
    void StopDeviceScan() override { Note("StopDeviceScan"); }
    void ScanServices(const char16_t* deviceId) override {
        const std::string id = Utf16::ToUtf8(deviceId);
        std::lock_guard lock(_mutex);
        // Pushes directly instead of calling Note, which would lock the same non-recursive mutex a
        // second time.
        _calls.push_back("ScanServices " + id);
        _scanned = id;
        // Copies the list, so scanning the same device again finds the same services. An id
        // without a list gets an empty one here, and its scan finishes at the first poll.
        const auto services = _servicesOf[id];
        _services.assign(services.begin(), services.end());
    }
    ScanStatus PollService(Kavu::Sim::Winrt::Service& service) override {
        std::lock_guard lock(_mutex);
        // Checked before the queue, so even a silent device with services set gives PROCESSING.
        // Only the device of the latest ScanServices counts.
        if (_silent.contains(_scanned)) return ScanStatus::PROCESSING;
        if (_services.empty()) return ScanStatus::FINISHED;
        Utf16::Write(_services.front(), service.uuid);
        _services.pop_front();
        return ScanStatus::AVAILABLE;
    }
    void ScanCharacteristics(const char16_t* deviceId, const char16_t* serviceId) override {
        const std::string service = Utf16::ToUtf8(serviceId);
        std::lock_guard lock(_mutex);
        _calls.push_back("ScanCharacteristics " + Utf16::ToUtf8(deviceId) + " " + service);
        // Looked up by service alone, so devices that offer the same service also share its
        // characteristics. The key must match the driver's text exactly, braces included.
        const auto characteristics = _characteristicsOf[service];
        _characteristics.assign(characteristics.begin(), characteristics.end());
    }
    ScanStatus PollCharacteristic(Kavu::Sim::Winrt::Characteristic& characteristic) override {
        std::lock_guard lock(_mutex);
        if (_characteristics.empty()) return ScanStatus::FINISHED;
        Utf16::Write(_characteristics.front(), characteristic.uuid);
        _characteristics.pop_front();
        return ScanStatus::AVAILABLE;
    }
    bool SubscribeCharacteristic(const char16_t* deviceId, const char16_t* serviceId,
                                 const char16_t* characteristicId) override {
        Note("SubscribeCharacteristic " + Utf16::ToUtf8(deviceId) + " " + Utf16::ToUtf8(serviceId) + " " +
             Utf16::ToUtf8(characteristicId));
        return true;
    }
    bool PollData(Kavu::Sim::Winrt::BLEData& data) override {
        std::lock_guard lock(_mutex);
        if (_data.empty()) return false;
        data = _data.front();
        _data.pop_front();
        return true;
    }
    bool SendData(const Kavu::Sim::Winrt::BLEData& data) override {
        std::string bytes;
        // Writes out at most 16 bytes but the full size: three bytes 1, 2, 3 give "size 3: 1 2 3",
        // and a size of 20 is followed by the first 16 values.
        for (int i = 0; i < 16 && i < data.size; ++i) bytes += " " + std::to_string(data.buf[i]);
        Note("SendData " + Utf16::Read(data.deviceId) + " " + Utf16::Read(data.serviceUuid) + " " +
             Utf16::Read(data.characteristicUuid) + " size " + std::to_string(data.size) + ":" + bytes);
        return true;
    }
    void Quit() override { Note("Quit"); }
    void GetError(Kavu::Sim::Winrt::ErrorMessage& error) override {
        std::lock_guard lock(_mutex);
        Utf16::Write(_errors.front(), error.msg);
        // Keeps the last text in place, so the queue never runs empty and front() above stays
        // valid.
        if (_errors.size() > 1) _errors.pop_front();
    }
    void Disconnect(const char16_t* deviceId) override {
        const std::string id = Utf16::ToUtf8(deviceId);
        std::lock_guard lock(_mutex);
        _calls.push_back("Disconnect " + id);
        _silent.erase(id);
    }
    void RegisterLogCallback(Kavu::Sim::Winrt::LogCallback callback) override {
        std::lock_guard lock(_mutex);
        _log = callback;
    }
    bool PollDisconnected(Kavu::Sim::Winrt::DeviceUpdate& device) override {
        std::lock_guard lock(_mutex);
        if (_lost.empty()) return false;
        Utf16::Write(_lost.front(), device.id);
        _lost.pop_front();
        return true;
    }

    // Writes a line through the log callback the driver registered.
    void LogThroughLibrary(const std::u16string& text) {
        Kavu::Sim::Winrt::LogCallback log;
        {
            // The callback is copied under the lock and called after it is released, so a callback
            // that calls back into this stack doesn't deadlock.
            std::lock_guard lock(_mutex);
            log = _log;
        }
        if (log) log(text.c_str());
    }

private:
    // Takes the mutex itself, so it must not be called with the lock held.
    void Note(std::string call) {
        std::lock_guard lock(_mutex);
        _calls.push_back(std::move(call));
    }

    std::mutex _mutex;
    std::vector<std::string> _calls;
    std::deque<Kavu::Sim::Winrt::DeviceUpdate> _devices;
    std::map<std::string, std::vector<std::string>> _servicesOf;
    std::map<std::string, std::vector<std::string>> _characteristicsOf;
    std::set<std::string> _silent;
    // Id from the latest ScanServices, which PollService needs because a poll names no device.
    std::string _scanned;
    std::deque<std::string> _services;
    std::deque<std::string> _characteristics;
    std::deque<Kavu::Sim::Winrt::BLEData> _data;
    // Starts with one text so that GetError has something to read before a test calls SetErrors.
    std::deque<std::string> _errors{"Ok"};
    std::deque<std::string> _lost;
    Kavu::Sim::Winrt::LogCallback _log = nullptr;
};
