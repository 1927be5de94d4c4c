#pragma once

#include <cstddef>
#include <cstdint>

// The C boundary of the Windows BLE library "BleWinrtDll": its records (sequential layout, natural
// alignment, strings as zero-terminated UTF-16 buffers) and the types of its functions (booleans as 32-bit
// values, non-zero true). Declared once for both sides of the boundary, the SDK that calls the library
// and the stand-in that implements it, so that a call goes through the very function type it was defined
// with.
namespace Kavu::Util::BleWinrt {

using Bool = std::int32_t;
using LogCallback = void (*)(const char16_t* text);

enum class ScanStatus : std::int32_t { PROCESSING = 0, AVAILABLE = 1, FINISHED = 2 };

struct DeviceUpdate {
    char16_t id[256];
    bool isConnectable;
    char16_t name[256];
    std::uint8_t advData[32];
    std::uint32_t advDataLen;
};

struct Service {
    char16_t uuid[100];
};

struct Characteristic {
    char16_t uuid[100];
    char16_t userDescription[100];
};

struct BLEData {
    std::uint8_t buf[512];
    std::int16_t size;
    char16_t deviceId[256];
    char16_t serviceUuid[256];
    char16_t characteristicUuid[256];
};

struct ErrorMessage {
    char16_t msg[1024];
};

// The fourteen functions, and PollDisconnected, which tells a connected device whose link was lost.
using StartDeviceScanFunction = void(const char* const* serviceUuids, std::int32_t count);
using PollDeviceFunction = ScanStatus(DeviceUpdate* device, Bool block);
using StopDeviceScanFunction = void();
using ScanServicesFunction = void(const char16_t* deviceId);
using PollServiceFunction = ScanStatus(Service* service, Bool block);
using ScanCharacteristicsFunction = void(const char16_t* deviceId, const char16_t* serviceId);
using PollCharacteristicFunction = ScanStatus(Characteristic* characteristic, Bool block);
using SubscribeCharacteristicFunction = Bool(const char16_t* deviceId, const char16_t* serviceId,
                                             const char16_t* characteristicId, Bool block);
using PollDataFunction = Bool(BLEData* data, Bool block);
using SendDataFunction = Bool(const BLEData* data, Bool block);
using QuitFunction = void();
using GetErrorFunction = void(ErrorMessage* error);
using DisconnectFunction = void(const char16_t* deviceId);
using RegisterLogCallbackFunction = void(LogCallback callback);
using PollDisconnectedFunction = Bool(DeviceUpdate* device, Bool block);

static_assert(sizeof(bool) == 1);
static_assert(sizeof(DeviceUpdate) == 1064);
static_assert(offsetof(DeviceUpdate, id) == 0 && offsetof(DeviceUpdate, isConnectable) == 512 &&
              offsetof(DeviceUpdate, name) == 514 && offsetof(DeviceUpdate, advData) == 1026 &&
              offsetof(DeviceUpdate, advDataLen) == 1060);
static_assert(sizeof(Service) == 200 && offsetof(Service, uuid) == 0);
static_assert(sizeof(Characteristic) == 400 && offsetof(Characteristic, uuid) == 0 &&
              offsetof(Characteristic, userDescription) == 200);
static_assert(sizeof(BLEData) == 2050);
static_assert(offsetof(BLEData, buf) == 0 && offsetof(BLEData, size) == 512 &&
              offsetof(BLEData, deviceId) == 514 && offsetof(BLEData, serviceUuid) == 1026 &&
              offsetof(BLEData, characteristicUuid) == 1538);
static_assert(sizeof(ErrorMessage) == 2048 && offsetof(ErrorMessage, msg) == 0);
static_assert(sizeof(ScanStatus) == 4);

}  // namespace Kavu::Util::BleWinrt
