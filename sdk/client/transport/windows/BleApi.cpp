/*
 * Binds the functions of a native BLE library by name and wraps each in a method that can be
 * called whether or not the name was found. The constructor resolves the pointers once, and a
 * failed required lookup is reported to both the SDK's logger and the engine's log. After that the
 * methods only forward to the library. A null pointer turns a call into a no-op or into a result
 * that lets the caller's polling loop end.
 */
#include "sdk/client/transport/windows/BleApi.h"

#include "engine/core/EngineLog.h"
#include "sdk/client/KavuLogger.h"

namespace {

namespace BleWinrt = Kavu::Util::BleWinrt;

// On a desktop the SDK's lines have no output of their own: the engine's log shows what is missing too.
void ReportMissing(Kavu::KavuLogger& logger, const std::string& text) {
    // The text is passed as an argument and not as the format, so braces in a load error are not
    // taken for placeholders.
    logger.Error("{0}", text);
    EngineLog::Error(text);
}

}  // namespace

// Members are initialized in the order the header declares them. Find reads _libraryName and
// _library, so both must stay declared ahead of the function pointers. PollDisconnected is looked
// up on _library directly, past Find, because its absence is allowed and must not be logged as an
// error.
BleApi::BleApi(Kavu::KavuLogger& logger, std::string_view libraryName)
    : _libraryName(libraryName),
      _library(libraryName),
      _startDeviceScan(Find<BleWinrt::StartDeviceScanFunction>(logger, "StartDeviceScan")),
      _pollDevice(Find<BleWinrt::PollDeviceFunction>(logger, "PollDevice")),
      _stopDeviceScan(Find<BleWinrt::StopDeviceScanFunction>(logger, "StopDeviceScan")),
      _scanServices(Find<BleWinrt::ScanServicesFunction>(logger, "ScanServices")),
      _pollService(Find<BleWinrt::PollServiceFunction>(logger, "PollService")),
      _scanCharacteristics(Find<BleWinrt::ScanCharacteristicsFunction>(logger, "ScanCharacteristics")),
      _pollCharacteristic(Find<BleWinrt::PollCharacteristicFunction>(logger, "PollCharacteristic")),
      _subscribeCharacteristic(
          Find<BleWinrt::SubscribeCharacteristicFunction>(logger, "SubscribeCharacteristic")),
      _pollData(Find<BleWinrt::PollDataFunction>(logger, "PollData")),
      _sendData(Find<BleWinrt::SendDataFunction>(logger, "SendData")),
      _quit(Find<BleWinrt::QuitFunction>(logger, "Quit")),
      _getError(Find<BleWinrt::GetErrorFunction>(logger, "GetError")),
      _disconnect(Find<BleWinrt::DisconnectFunction>(logger, "Disconnect")),
      _registerLogCallback(Find<BleWinrt::RegisterLogCallbackFunction>(logger, "RegisterLogCallback")),
      _pollDisconnected(_library.Find<BleWinrt::PollDisconnectedFunction>("PollDisconnected")) {
    if (!_library.Loaded())
        ReportMissing(logger, "Cannot load the BLE library " + _libraryName + ": " + _library.LoadError());
}

template <class Function>
Function* BleApi::Find(Kavu::KavuLogger& logger, std::string_view name) const {
    // The constructor reports a failed load in one line; without this return, fourteen lines about
    // functions would be logged as well.
    if (!_library.Loaded()) return nullptr;
    Function* found = _library.Find<Function>(name);
    if (!found)
        ReportMissing(logger, "The BLE library " + _libraryName + " has no function " + std::string(name));
    return found;
}

void BleApi::StartDeviceScan(const char* const* serviceUuids, std::int32_t count) const {
    if (_startDeviceScan) _startDeviceScan(serviceUuids, count);
}

BleApi::ScanStatus BleApi::PollDevice(DeviceUpdate& device) const {
    // PROCESSING is neither a device nor the end of a scan, so the polling routine queues nothing
    // and keeps waiting connections back while scanning is on.
    return _pollDevice ? _pollDevice(&device, false) : ScanStatus::PROCESSING;
}

void BleApi::StopDeviceScan() const {
    if (_stopDeviceScan) _stopDeviceScan();
}

void BleApi::ScanServices(const char16_t* deviceId) const {
    if (_scanServices) _scanServices(deviceId);
}

BleApi::ScanStatus BleApi::PollService(Service& service) const {
    // The connect routine polls until it sees FINISHED, so another fallback would keep it looping
    // for good. PollCharacteristic answers the same way for the same reason.
    return _pollService ? _pollService(&service, false) : ScanStatus::FINISHED;
}

void BleApi::ScanCharacteristics(const char16_t* deviceId, const char16_t* serviceId) const {
    if (_scanCharacteristics) _scanCharacteristics(deviceId, serviceId);
}

BleApi::ScanStatus BleApi::PollCharacteristic(Characteristic& characteristic) const {
    return _pollCharacteristic ? _pollCharacteristic(&characteristic, false) : ScanStatus::FINISHED;
}

bool BleApi::SubscribeCharacteristic(const char16_t* deviceId, const char16_t* serviceId,
                                     const char16_t* characteristicId) const {
    // False stands for a missing function as well as for a 0 from the library.
    return _subscribeCharacteristic &&
           _subscribeCharacteristic(deviceId, serviceId, characteristicId, false) != 0;
}

bool BleApi::PollData(BLEData& data) const {
    return _pollData && _pollData(&data, false) != 0;
}

bool BleApi::SendData(const BLEData& data) const {
    return _sendData && _sendData(&data, false) != 0;
}

void BleApi::Quit() const {
    if (_quit) _quit();
}

void BleApi::GetError(ErrorMessage& error) const {
    // Without the function the record stays as the caller initialized it.
    if (_getError) _getError(&error);
}

void BleApi::Disconnect(const char16_t* deviceId) const {
    if (_disconnect) _disconnect(deviceId);
}

void BleApi::RegisterLogCallback(LogCallback callback) const {
    if (_registerLogCallback) _registerLogCallback(callback);
}

bool BleApi::PollDisconnected(DeviceUpdate& device) const {
    return _pollDisconnected && _pollDisconnected(&device, false) != 0;
}
