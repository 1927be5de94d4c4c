#pragma once

#include <cstddef>
#include <cstdint>

// The records of the Windows BLE library "BleWinrtDll" as they cross its C boundary: sequential layout,
// natural alignment, strings as zero-terminated UTF-16 buffers, booleans in functions as 32-bit values.
namespace Kavu::Sim::Winrt {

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

static_assert(sizeof(bool) == 1);
static_assert(sizeof(DeviceUpdate) == 1064 && offsetof(DeviceUpdate, isConnectable) == 512 &&
              offsetof(DeviceUpdate, name) == 514 && offsetof(DeviceUpdate, advData) == 1026 &&
              offsetof(DeviceUpdate, advDataLen) == 1060);
static_assert(sizeof(Service) == 200);
static_assert(sizeof(Characteristic) == 400 && offsetof(Characteristic, userDescription) == 200);
static_assert(sizeof(BLEData) == 2050 && offsetof(BLEData, size) == 512 &&
              offsetof(BLEData, deviceId) == 514 && offsetof(BLEData, serviceUuid) == 1026 &&
              offsetof(BLEData, characteristicUuid) == 1538);
static_assert(sizeof(ErrorMessage) == 2048);

}  // namespace Kavu::Sim::Winrt
