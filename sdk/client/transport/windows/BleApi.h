#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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

    // Booleans cross as 32-bit values, non-zero true.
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
    void (*_startDeviceScan)(const char* const*, std::int32_t);
    ScanStatus (*_pollDevice)(DeviceUpdate*, Bool);
    void (*_stopDeviceScan)();
    void (*_scanServices)(const char16_t*);
    ScanStatus (*_pollService)(Service*, Bool);
    void (*_scanCharacteristics)(const char16_t*, const char16_t*);
    ScanStatus (*_pollCharacteristic)(Characteristic*, Bool);
    Bool (*_subscribeCharacteristic)(const char16_t*, const char16_t*, const char16_t*, Bool);
    Bool (*_pollData)(BLEData*, Bool);
    Bool (*_sendData)(const BLEData*, Bool);
    void (*_quit)();
    void (*_getError)(ErrorMessage*);
    void (*_disconnect)(const char16_t*);
    void (*_registerLogCallback)(LogCallback);
    Bool (*_pollDisconnected)(DeviceUpdate*, Bool);
};

static_assert(sizeof(bool) == 1);
static_assert(sizeof(BleApi::DeviceUpdate) == 1064);
static_assert(offsetof(BleApi::DeviceUpdate, id) == 0 &&
              offsetof(BleApi::DeviceUpdate, isConnectable) == 512 &&
              offsetof(BleApi::DeviceUpdate, name) == 514 &&
              offsetof(BleApi::DeviceUpdate, advData) == 1026 &&
              offsetof(BleApi::DeviceUpdate, advDataLen) == 1060);
static_assert(sizeof(BleApi::Service) == 200 && offsetof(BleApi::Service, uuid) == 0);
static_assert(sizeof(BleApi::Characteristic) == 400 && offsetof(BleApi::Characteristic, uuid) == 0 &&
              offsetof(BleApi::Characteristic, userDescription) == 200);
static_assert(sizeof(BleApi::BLEData) == 2050);
static_assert(offsetof(BleApi::BLEData, buf) == 0 && offsetof(BleApi::BLEData, size) == 512 &&
              offsetof(BleApi::BLEData, deviceId) == 514 && offsetof(BleApi::BLEData, serviceUuid) == 1026 &&
              offsetof(BleApi::BLEData, characteristicUuid) == 1538);
static_assert(sizeof(BleApi::ErrorMessage) == 2048 && offsetof(BleApi::ErrorMessage, msg) == 0);
static_assert(sizeof(BleApi::ScanStatus) == 4);
