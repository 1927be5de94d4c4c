#pragma once

#include <cstdint>

#include "sdk/client/transport/NativeFunction.h"

// The native macOS BLE library "BluetoothLEOSX", loaded by name on first use. It drives the platform's
// BLE stack as a GATT central and answers every request with one text message through the callback
// registered by ConnectSendMessageCallback. Strings are NUL-terminated UTF-8 (null where absent), bools
// 32-bit 0 or 1.
class BluetoothLEOSX {
public:
    // objectName, commandName, commandData.
    using SendMessageCallbackDelegate = void (*)(const char*, const char*, const char*);

    static constexpr const char* kLibraryName = "BluetoothLEOSX";

    BluetoothLEOSX() = delete;

    static NativeFunction<void(SendMessageCallbackDelegate)> ConnectSendMessageCallback;
    static NativeFunction<void(std::int32_t, std::int32_t)> OSXBluetoothLEInitialize;
    static NativeFunction<void()> OSXBluetoothLEDeInitialize;
    static NativeFunction<void(std::int32_t)> OSXBluetoothLEPauseMessages;
    static NativeFunction<void(const char*, std::int32_t, std::int32_t, std::int32_t)>
        OSXBluetoothLEScanForPeripheralsWithServices;
    static NativeFunction<void(const char*)> OSXBluetoothLERetrieveListOfPeripheralsWithServices;
    static NativeFunction<void()> OSXBluetoothLEStopScan;
    static NativeFunction<void(const char*)> OSXBluetoothLEConnectToPeripheral;
    static NativeFunction<void()> OSXBluetoothLEDisconnectAll;
    static NativeFunction<void(const char*, std::int32_t)> OSXBluetoothLERequestMtu;
    static NativeFunction<void(const char*)> OSXBluetoothLEDisconnectPeripheral;
    static NativeFunction<void(const char*, const char*, const char*)> OSXBluetoothLEReadCharacteristic;
    static NativeFunction<void(const char*, const char*, const char*, const std::uint8_t*, std::int32_t,
                               std::int32_t)>
        OSXBluetoothLEWriteCharacteristic;
    static NativeFunction<void(const char*, const char*, const char*)> OSXBluetoothLESubscribeCharacteristic;
    static NativeFunction<void(const char*, const char*, const char*)>
        OSXBluetoothLEUnSubscribeCharacteristic;

private:
    // Loaded on the first call of any of its functions.
    static const Kavu::Util::NativeLibrary& Library();
};
