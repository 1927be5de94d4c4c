// The loadable stand-in for the native macOS BLE library "BluetoothLEOSX": its fifteen functions, each
// handed to the simulated stack that the loading program attached; without one they do nothing. Strings
// are NUL-terminated UTF-8, bools 32-bit 0 or 1.
#include <mutex>

#include "sim/platform/macos/library/OsxStack.h"

using namespace Kavu::Sim::Osx;

namespace {

// Guards the two globals below. It is not recursive, so nothing that runs while it is held may
// call Stack() or another function that locks it.
std::mutex g_mutex;
// The library's share of the attached stack; null while nothing is attached.
std::shared_ptr<OsxStack> g_stack;
// Kept here as well: the program may register it before it attaches a stack.
OsxStack::SendMessageCallback g_callback = nullptr;

// Held for the call, so that detaching meanwhile does not pull the stack away under it.
std::shared_ptr<OsxStack> Stack() {
    std::lock_guard lock(g_mutex);
    return g_stack;
}

// Turns a null pointer into an empty string, because building a std::string from null is
// undefined.
std::string Text(const char* text) {
    return text ? text : "";
}

}  // namespace

extern "C" {

// Replaces the attached stack, or clears it when given null. A call already running keeps its own
// shared_ptr from Stack() and finishes on the old stack.
void KavuSimAttachOsxStack(const std::shared_ptr<OsxStack>* stack) {
    std::lock_guard lock(g_mutex);
    g_stack = stack ? *stack : nullptr;
    // Hands over a callback registered before the stack came. This runs with g_mutex held, so the
    // stack must not call back into the library from here.
    if (g_stack && g_callback) g_stack->ConnectSendMessageCallback(g_callback);
}

void ConnectSendMessageCallback(OsxStack::SendMessageCallback callback) {
    {
        // The inner block releases the mutex before Stack() below locks it again; one lock over
        // both would deadlock.
        std::lock_guard lock(g_mutex);
        g_callback = callback;
    }
    if (const auto stack = Stack()) stack->ConnectSendMessageCallback(callback);
}

void OSXBluetoothLEInitialize(std::int32_t asCentral, std::int32_t asPeripheral) {
    // Any non-zero value counts as true, not just 1.
    if (const auto stack = Stack()) stack->Initialize(asCentral != 0, asPeripheral != 0);
}

void OSXBluetoothLEDeInitialize() {
    if (const auto stack = Stack()) stack->DeInitialize();
}

void OSXBluetoothLEPauseMessages(std::int32_t isPaused) {
    if (const auto stack = Stack()) stack->PauseMessages(isPaused != 0);
}

void OSXBluetoothLEScanForPeripheralsWithServices(const char* serviceUUIDsString,
                                                  std::int32_t allowDuplicates, std::int32_t rssiOnly,
                                                  std::int32_t clearPeripheralList) {
    // Null means no filter at all, which differs from an empty string: that one is passed on as a
    // filter.
    const auto filter = serviceUUIDsString ? std::optional<std::string>(serviceUUIDsString) : std::nullopt;
    if (const auto stack = Stack())
        stack->ScanForPeripheralsWithServices(filter, allowDuplicates != 0, rssiOnly != 0,
                                              clearPeripheralList != 0);
}

void OSXBluetoothLERetrieveListOfPeripheralsWithServices(const char* serviceUUIDsString) {
    // Unlike the scan above, null and an empty string look the same to the stack here.
    if (const auto stack = Stack()) stack->RetrieveListOfPeripheralsWithServices(Text(serviceUUIDsString));
}

void OSXBluetoothLEStopScan() {
    if (const auto stack = Stack()) stack->StopScan();
}

void OSXBluetoothLEConnectToPeripheral(const char* name) {
    if (const auto stack = Stack()) stack->ConnectToPeripheral(Text(name));
}

void OSXBluetoothLEDisconnectAll() {
    if (const auto stack = Stack()) stack->DisconnectAll();
}

void OSXBluetoothLERequestMtu(const char* name, std::int32_t mtu) {
    // The MTU is passed on as given; no range is checked at this level.
    if (const auto stack = Stack()) stack->RequestMtu(Text(name), mtu);
}

void OSXBluetoothLEDisconnectPeripheral(const char* name) {
    if (const auto stack = Stack()) stack->DisconnectPeripheral(Text(name));
}

void OSXBluetoothLEReadCharacteristic(const char* name, const char* service, const char* characteristic) {
    if (const auto stack = Stack())
        stack->ReadCharacteristic(Text(name), Text(service), Text(characteristic));
}

void OSXBluetoothLEWriteCharacteristic(const char* name, const char* service, const char* characteristic,
                                       const std::uint8_t* data, std::int32_t length,
                                       std::int32_t withResponse) {
    std::vector<std::uint8_t> bytes;
    // The bytes are copied, so the caller may reuse its buffer after the call. The length is
    // signed, and the check keeps a negative one out of the pointer arithmetic: 3 copies three
    // bytes, while 0, -1 or a null buffer leave the value empty.
    if (data && length > 0) bytes.assign(data, data + length);
    // An empty value is still forwarded as a write, not dropped.
    if (const auto stack = Stack())
        stack->WriteCharacteristic(Text(name), Text(service), Text(characteristic), std::move(bytes),
                                   withResponse != 0);
}

void OSXBluetoothLESubscribeCharacteristic(const char* name, const char* service,
                                           const char* characteristic) {
    if (const auto stack = Stack())
        stack->SubscribeCharacteristic(Text(name), Text(service), Text(characteristic));
}

void OSXBluetoothLEUnSubscribeCharacteristic(const char* name, const char* service,
                                             const char* characteristic) {
    if (const auto stack = Stack())
        stack->UnSubscribeCharacteristic(Text(name), Text(service), Text(characteristic));
}

}  // extern "C"
