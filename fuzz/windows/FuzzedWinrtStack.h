#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <span>
#include <type_traits>
#include <vector>

#include "sim/platform/windows/library/WinrtStack.h"

// A Windows BLE stack behind the loadable library that hands out records made from fuzzed bytes, as a
// faulty native library might fill them: strings with no terminator, sizes and lengths past their
// arrays. The input is a series of records, each "KIND FILL LENGTH BYTES...": KIND (modulo 6) says which
// poll it answers (device, service, characteristic, data, error, lost device), the record's first LENGTH
// bytes are BYTES and every other byte is FILL. Main thread only.
class FuzzedWinrtStack : public Kavu::Sim::Winrt::WinrtStack {
public:
    using ScanStatus = Kavu::Sim::Winrt::ScanStatus;

    explicit FuzzedWinrtStack(std::span<const std::uint8_t> input) {
        while (input.size() >= 3) {
            const std::size_t length = std::min<std::size_t>(input[2], input.size() - 3);
            const auto bytes = input.subspan(3, length);
            _records[input[0] % kKinds].push_back({input[1], {bytes.begin(), bytes.end()}});
            input = input.subspan(3 + length);
        }
    }

    void StartDeviceScan(const char* const*, std::int32_t) override {}
    ScanStatus PollDevice(Kavu::Sim::Winrt::DeviceUpdate& device) override { return Next(kDevice, device); }
    void StopDeviceScan() override {}
    void ScanServices(const char16_t*) override {}
    ScanStatus PollService(Kavu::Sim::Winrt::Service& service) override { return Next(kService, service); }
    void ScanCharacteristics(const char16_t*, const char16_t*) override {}
    ScanStatus PollCharacteristic(Kavu::Sim::Winrt::Characteristic& characteristic) override {
        return Next(kCharacteristic, characteristic);
    }
    bool SubscribeCharacteristic(const char16_t*, const char16_t*, const char16_t*) override { return true; }
    bool PollData(Kavu::Sim::Winrt::BLEData& data) override {
        return Next(kData, data) == ScanStatus::AVAILABLE;
    }
    bool SendData(const Kavu::Sim::Winrt::BLEData&) override { return true; }
    void Quit() override {}
    void GetError(Kavu::Sim::Winrt::ErrorMessage& error) override {
        if (Next(kError, error) != ScanStatus::AVAILABLE) std::copy_n(u"Ok", 3, error.msg);
    }
    void Disconnect(const char16_t*) override {}
    void RegisterLogCallback(Kavu::Sim::Winrt::LogCallback) override {}
    bool PollDisconnected(Kavu::Sim::Winrt::DeviceUpdate& device) override {
        return Next(kLost, device) == ScanStatus::AVAILABLE;
    }

private:
    // Which poll a record answers, as KIND says.
    enum Kind { kDevice, kService, kCharacteristic, kData, kError, kLost, kKinds };
    struct Raw {
        std::uint8_t fill;
        std::vector<std::uint8_t> bytes;
    };

    template <class T>
    static T Record(const Raw& raw) {
        T record;
        std::memset(&record, raw.fill, sizeof record);
        std::copy_n(raw.bytes.begin(), std::min(raw.bytes.size(), sizeof record),
                    reinterpret_cast<std::uint8_t*>(&record));
        if constexpr (std::is_same_v<T, Kavu::Sim::Winrt::DeviceUpdate>) {
            // A C++ library's bool is 0 or 1, whatever the bytes around it.
            std::uint8_t connectable;
            std::memcpy(&connectable, &record.isConnectable, 1);
            record.isConnectable = (connectable & 1) != 0;
        }
        return record;
    }
    template <class T>
    ScanStatus Next(Kind kind, T& out) {
        std::deque<Raw>& queue = _records[kind];
        if (queue.empty()) return ScanStatus::FINISHED;
        out = Record<T>(queue.front());
        queue.pop_front();
        return ScanStatus::AVAILABLE;
    }

    std::array<std::deque<Raw>, kKinds> _records;
};
