#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "util/BleWinrtAbi.h"
#include "util/NativeLibrary.h"

namespace Kavu {
class KavuLogger;
}

// The native Windows BLE library "BleWinrtDll": the records that cross its boundary and its fourteen
// functions, looked up by name when the library is loaded. A missing library or function is logged at
// Error once; a missing function then does nothing and finds nothing (no device, no service, no data).
// Every poll is made with block false.
//
// One more function is taken when the library has it: PollDisconnected, which tells a connected device
// whose link was lost. Without it a lost link goes unreported, as the fourteen have no way to tell it.
class BleApi {
public:
    static constexpr std::string_view kLibraryName = "BleWinrtDll";

    // The library's records and types, as both sides of its boundary declare them.
    using Bool = Kavu::Util::BleWinrt::Bool;
    using LogCallback = Kavu::Util::BleWinrt::LogCallback;
    using ScanStatus = Kavu::Util::BleWinrt::ScanStatus;
    using DeviceUpdate = Kavu::Util::BleWinrt::DeviceUpdate;
    using Service = Kavu::Util::BleWinrt::Service;
    using Characteristic = Kavu::Util::BleWinrt::Characteristic;
    using BLEData = Kavu::Util::BleWinrt::BLEData;
    using ErrorMessage = Kavu::Util::BleWinrt::ErrorMessage;

    // Loads the library and looks its functions up, logging what is missing through logger.
    explicit BleApi(Kavu::KavuLogger& logger, std::string_view libraryName = kLibraryName);
    BleApi(const BleApi&) = delete;
    BleApi& operator=(const BleApi&) = delete;

    // serviceUuids: count UTF-8 strings followed by a null pointer.
    void StartDeviceScan(const char* const* serviceUuids, std::int32_t count) const;
    ScanStatus PollDevice(DeviceUpdate& device) const;
    void StopDeviceScan() const;
    void ScanServices(const char16_t* deviceId) const;
    ScanStatus PollService(Service& service) const;
    void ScanCharacteristics(const char16_t* deviceId, const char16_t* serviceId) const;
    ScanStatus PollCharacteristic(Characteristic& characteristic) const;
    bool SubscribeCharacteristic(const char16_t* deviceId, const char16_t* serviceId,
                                 const char16_t* characteristicId) const;
    bool PollData(BLEData& data) const;
    bool SendData(const BLEData& data) const;
    void Quit() const;
    void GetError(ErrorMessage& error) const;
    void Disconnect(const char16_t* deviceId) const;
    void RegisterLogCallback(LogCallback callback) const;
    // True with the device's id when a connected device's link ended without being asked to.
    bool PollDisconnected(DeviceUpdate& device) const;

private:
    template <class Function>
    Function* Find(Kavu::KavuLogger& logger, std::string_view name) const;

    const std::string _libraryName;
    const Kavu::Util::NativeLibrary _library;
    Kavu::Util::BleWinrt::StartDeviceScanFunction* _startDeviceScan;
    Kavu::Util::BleWinrt::PollDeviceFunction* _pollDevice;
    Kavu::Util::BleWinrt::StopDeviceScanFunction* _stopDeviceScan;
    Kavu::Util::BleWinrt::ScanServicesFunction* _scanServices;
    Kavu::Util::BleWinrt::PollServiceFunction* _pollService;
    Kavu::Util::BleWinrt::ScanCharacteristicsFunction* _scanCharacteristics;
    Kavu::Util::BleWinrt::PollCharacteristicFunction* _pollCharacteristic;
    Kavu::Util::BleWinrt::SubscribeCharacteristicFunction* _subscribeCharacteristic;
    Kavu::Util::BleWinrt::PollDataFunction* _pollData;
    Kavu::Util::BleWinrt::SendDataFunction* _sendData;
    Kavu::Util::BleWinrt::QuitFunction* _quit;
    Kavu::Util::BleWinrt::GetErrorFunction* _getError;
    Kavu::Util::BleWinrt::DisconnectFunction* _disconnect;
    Kavu::Util::BleWinrt::RegisterLogCallbackFunction* _registerLogCallback;
    Kavu::Util::BleWinrt::PollDisconnectedFunction* _pollDisconnected;
};
