/*
 * Defines the function objects through which the macOS backend calls the native library. Each one
 * is given the address of Library, the library's name and its own symbol name, so building it
 * loads nothing.
 */
#include "sdk/client/transport/macos/BluetoothLEOSX.h"

const Kavu::Util::NativeLibrary& BluetoothLEOSX::Library() {
    // Never released: the library holds the message callback for the life of the process.
    static const Kavu::Util::NativeLibrary& library = LoadNativeLibrary(kLibraryName);
    return library;
}

// constinit: usable from any static initialisation.
#define KAVU_OSX_FUNCTION(name) \
    constinit decltype(BluetoothLEOSX::name) BluetoothLEOSX::name(&Library, kLibraryName, #name)

// The macro argument serves three times: as the member, as the source of its signature through
// decltype, and as the symbol name. Renaming a member therefore changes the symbol that is looked
// up.
KAVU_OSX_FUNCTION(ConnectSendMessageCallback);
KAVU_OSX_FUNCTION(OSXBluetoothLEInitialize);
KAVU_OSX_FUNCTION(OSXBluetoothLEDeInitialize);
KAVU_OSX_FUNCTION(OSXBluetoothLEPauseMessages);
KAVU_OSX_FUNCTION(OSXBluetoothLEScanForPeripheralsWithServices);
KAVU_OSX_FUNCTION(OSXBluetoothLERetrieveListOfPeripheralsWithServices);
KAVU_OSX_FUNCTION(OSXBluetoothLEStopScan);
KAVU_OSX_FUNCTION(OSXBluetoothLEConnectToPeripheral);
KAVU_OSX_FUNCTION(OSXBluetoothLEDisconnectAll);
KAVU_OSX_FUNCTION(OSXBluetoothLERequestMtu);
KAVU_OSX_FUNCTION(OSXBluetoothLEDisconnectPeripheral);
KAVU_OSX_FUNCTION(OSXBluetoothLEReadCharacteristic);
KAVU_OSX_FUNCTION(OSXBluetoothLEWriteCharacteristic);
KAVU_OSX_FUNCTION(OSXBluetoothLESubscribeCharacteristic);
KAVU_OSX_FUNCTION(OSXBluetoothLEUnSubscribeCharacteristic);

#undef KAVU_OSX_FUNCTION
