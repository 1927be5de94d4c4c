#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <span>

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
            const int kind = input[0] % 6;
            const std::uint8_t fill = input[1];
            const std::size_t length = std::min<std::size_t>(input[2], input.size() - 3);
            const auto bytes = input.subspan(3, length);
            input = input.subspan(3 + length);
            switch (kind) {
                case 0:
                    _devices.push_back(Device(fill, bytes));
                    break;
                case 1:
                    _services.push_back(Record<Kavu::Sim::Winrt::Service>(fill, bytes));
                    break;
                case 2:
                    _characteristics.push_back(Record<Kavu::Sim::Winrt::Characteristic>(fill, bytes));
                    break;
                case 3:
                    _data.push_back(Record<Kavu::Sim::Winrt::BLEData>(fill, bytes));
                    break;
                case 4:
                    _errors.push_back(Record<Kavu::Sim::Winrt::ErrorMessage>(fill, bytes));
                    break;
                default:
                    _lost.push_back(Device(fill, bytes));
                    break;
            }
        }
    }

    void StartDeviceScan(const char* const*, std::int32_t) override {}
    ScanStatus PollDevice(Kavu::Sim::Winrt::DeviceUpdate& device) override { return Next(_devices, device); }
    void StopDeviceScan() override {}
    void ScanServices(const char16_t*) override {}
    ScanStatus PollService(Kavu::Sim::Winrt::Service& service) override { return Next(_services, service); }
    void ScanCharacteristics(const char16_t*, const char16_t*) override {}
    ScanStatus PollCharacteristic(Kavu::Sim::Winrt::Characteristic& characteristic) override {
        return Next(_characteristics, characteristic);
    }
    bool SubscribeCharacteristic(const char16_t*, const char16_t*, const char16_t*) override { return true; }
    bool PollData(Kavu::Sim::Winrt::BLEData& data) override {
        return Next(_data, data) == ScanStatus::AVAILABLE;
    }
    bool SendData(const Kavu::Sim::Winrt::BLEData&) override { return true; }
    void Quit() override {}
    void GetError(Kavu::Sim::Winrt::ErrorMessage& error) override {
        if (Next(_errors, error) != ScanStatus::AVAILABLE) std::copy_n(u"Ok", 3, error.msg);
    }
    void Disconnect(const char16_t*) override {}
    void RegisterLogCallback(Kavu::Sim::Winrt::LogCallback) override {}
    bool PollDisconnected(Kavu::Sim::Winrt::DeviceUpdate& device) override {
        return Next(_lost, device) == ScanStatus::AVAILABLE;
    }

private:
    template <class T>
    static T Record(std::uint8_t fill, std::span<const std::uint8_t> bytes) {
        T record;
        std::memset(&record, fill, sizeof record);
        std::memcpy(&record, bytes.data(), std::min(bytes.size(), sizeof record));
        return record;
    }
    // A C++ library's bool is 0 or 1, whatever the bytes around it.
    static Kavu::Sim::Winrt::DeviceUpdate Device(std::uint8_t fill, std::span<const std::uint8_t> bytes) {
        auto device = Record<Kavu::Sim::Winrt::DeviceUpdate>(fill, bytes);
        std::uint8_t connectable;
        std::memcpy(&connectable, &device.isConnectable, 1);
        device.isConnectable = (connectable & 1) != 0;
        return device;
    }
    template <class T>
    static ScanStatus Next(std::deque<T>& queue, T& out) {
        if (queue.empty()) return ScanStatus::FINISHED;
        out = queue.front();
        queue.pop_front();
        return ScanStatus::AVAILABLE;
    }

    std::deque<Kavu::Sim::Winrt::DeviceUpdate> _devices;
    std::deque<Kavu::Sim::Winrt::Service> _services;
    std::deque<Kavu::Sim::Winrt::Characteristic> _characteristics;
    std::deque<Kavu::Sim::Winrt::BLEData> _data;
    std::deque<Kavu::Sim::Winrt::ErrorMessage> _errors;
    std::deque<Kavu::Sim::Winrt::DeviceUpdate> _lost;
};
