#pragma once

#include <memory>

#include "sim/platform/windows/library/BleWinrtTypes.h"

namespace Kavu::Sim::Winrt {

// What the loadable library forwards its functions to: the simulated Windows BLE stack, which lives in the
// program that loads the library. Called on any thread; no call blocks.
class WinrtStack {
public:
    virtual ~WinrtStack() = default;

    virtual void StartDeviceScan(const char* const* serviceUuids, std::int32_t count) = 0;
    virtual ScanStatus PollDevice(DeviceUpdate& device) = 0;
    virtual void StopDeviceScan() = 0;
    virtual void ScanServices(const char16_t* deviceId) = 0;
    virtual ScanStatus PollService(Service& service) = 0;
    virtual void ScanCharacteristics(const char16_t* deviceId, const char16_t* serviceId) = 0;
    virtual ScanStatus PollCharacteristic(Characteristic& characteristic) = 0;
    virtual bool SubscribeCharacteristic(const char16_t* deviceId, const char16_t* serviceId,
                                         const char16_t* characteristicId) = 0;
    virtual bool PollData(BLEData& data) = 0;
    virtual bool SendData(const BLEData& data) = 0;
    virtual void Quit() = 0;
    virtual void GetError(ErrorMessage& error) = 0;
    virtual void Disconnect(const char16_t* deviceId) = 0;
    virtual void RegisterLogCallback(LogCallback callback) = 0;
    // Beyond the library's fourteen: a connected device whose link ended without being asked to, its id
    // in device.id; false when there is none.
    virtual bool PollDisconnected(DeviceUpdate& device) = 0;
};

// The one function the library exports beyond its own: the program puts its stack in (null takes it out).
using AttachStackFunction = void(const std::shared_ptr<WinrtStack>* stack);
inline constexpr const char* kAttachStackSymbol = "KavuSimAttachStack";

}  // namespace Kavu::Sim::Winrt
