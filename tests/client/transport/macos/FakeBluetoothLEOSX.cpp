/*
 * Stands in for the macOS Bluetooth library by exporting its C functions with bodies that record
 * the call instead of touching Bluetooth. Each function passes its own name and arguments to
 * Record, which turns them into one text entry and appends it to the process-wide list that
 * FakeOsxCalls hands out by reference. The registered message callback is kept separately and
 * fetched with FakeOsxCallback; nothing here invokes it, so any answer has to come from the code
 * that fetches it.
 */
#include "tests/client/transport/macos/FakeBluetoothLEOSX.h"

#include <cstdint>
#include <cstdio>

namespace {

// Null until the first ConnectSendMessageCallback; a later registration overwrites it.
BluetoothLEOSX::SendMessageCallbackDelegate g_callback = nullptr;

std::string Text(const char* text) {
    return text ? text : "null";
}

std::string Text(std::int32_t value) {
    return std::to_string(value);
}

// The separator is empty for the first argument and a comma from then on, so "X", "AA:BB" and 184
// give X(AA:BB,184), and no arguments give X(). An argument type needs a Text overload to be
// recorded.
template <class... Args>
void Record(const char* function, const Args&... args) {
    std::string entry = std::string(function) + "(";
    std::string separator;
    ((entry += separator + Text(args), separator = ","), ...);
    FakeOsxCalls().push_back(entry + ")");
}

}  // namespace

std::vector<std::string>& FakeOsxCalls() {
    // Built on first use and kept for the rest of the process, so entries pile up until the caller
    // clears the list.
    static std::vector<std::string> calls;
    return calls;
}

BluetoothLEOSX::SendMessageCallbackDelegate FakeOsxCallback() {
    return g_callback;
}

extern "C" {

void ConnectSendMessageCallback(BluetoothLEOSX::SendMessageCallbackDelegate callback) {
    g_callback = callback;
    Record("ConnectSendMessageCallback");
}

void OSXBluetoothLEInitialize(std::int32_t asCentral, std::int32_t asPeripheral) {
    Record("OSXBluetoothLEInitialize", asCentral, asPeripheral);
}

void OSXBluetoothLEDeInitialize() {
    Record("OSXBluetoothLEDeInitialize");
}

void OSXBluetoothLEPauseMessages(std::int32_t isPaused) {
    Record("OSXBluetoothLEPauseMessages", isPaused);
}

void OSXBluetoothLEScanForPeripheralsWithServices(const char* services, std::int32_t allowDuplicates,
                                                  std::int32_t rssiOnly, std::int32_t clearPeripheralList) {
    Record("OSXBluetoothLEScanForPeripheralsWithServices", services, allowDuplicates, rssiOnly,
           clearPeripheralList);
}

void OSXBluetoothLERetrieveListOfPeripheralsWithServices(const char* services) {
    Record("OSXBluetoothLERetrieveListOfPeripheralsWithServices", services);
}

void OSXBluetoothLEStopScan() {
    Record("OSXBluetoothLEStopScan");
}

void OSXBluetoothLEConnectToPeripheral(const char* name) {
    Record("OSXBluetoothLEConnectToPeripheral", name);
}

void OSXBluetoothLEDisconnectAll() {
    Record("OSXBluetoothLEDisconnectAll");
}

void OSXBluetoothLERequestMtu(const char* name, std::int32_t mtu) {
    Record("OSXBluetoothLERequestMtu", name, mtu);
}

void OSXBluetoothLEDisconnectPeripheral(const char* name) {
    Record("OSXBluetoothLEDisconnectPeripheral", name);
}

void OSXBluetoothLEReadCharacteristic(const char* name, const char* service, const char* characteristic) {
    Record("OSXBluetoothLEReadCharacteristic", name, service, characteristic);
}

void OSXBluetoothLEWriteCharacteristic(const char* name, const char* service, const char* characteristic,
                                       const std::uint8_t* data, std::int32_t length,
                                       std::int32_t withResponse) {
    std::string hex;
    // Two digits per byte, so 0x0a, 0xff become 0AFF. Null data skips the loop whatever the length
    // is.
    for (std::int32_t i = 0; data && i < length; ++i) {
        char byte[3];
        std::snprintf(byte, sizeof byte, "%02X", data[i]);
        hex += byte;
    }
    // Null data reads "null" and an empty buffer reads as nothing, which keeps the two apart. The
    // temporary string behind c_str() lives until Record has returned.
    Record("OSXBluetoothLEWriteCharacteristic", name, service, characteristic, (data ? hex : "null").c_str(),
           length, withResponse);
}

void OSXBluetoothLESubscribeCharacteristic(const char* name, const char* service,
                                           const char* characteristic) {
    Record("OSXBluetoothLESubscribeCharacteristic", name, service, characteristic);
}

void OSXBluetoothLEUnSubscribeCharacteristic(const char* name, const char* service,
                                             const char* characteristic) {
    Record("OSXBluetoothLEUnSubscribeCharacteristic", name, service, characteristic);
}

}  // extern "C"
