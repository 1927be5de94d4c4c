// The loadable stand-in for the Windows BLE library: its fourteen functions and PollDisconnected, each
// handed to the simulated stack that the loading program attached; without one they find nothing and do
// nothing.
#include <algorithm>
#include <iterator>
#include <memory>
#include <mutex>
#include <type_traits>

#include "sim/platform/windows/library/WinrtStack.h"

using namespace Kavu::Sim::Winrt;

namespace {

// Guards both variables below as a pair. Attaching and registering keep it locked while they call
// the stack's RegisterLogCallback, so that method must not call back into this library: the mutex
// is not recursive and the thread would wait for itself.
std::mutex g_mutex;
std::shared_ptr<WinrtStack> g_stack;
// Kept here as well: the program may register it before it attaches a stack.
LogCallback g_log = nullptr;

// Held for the call, so that detaching meanwhile does not pull the stack away under it.
std::shared_ptr<WinrtStack> Stack() {
    // Locked only while the pointer is copied. The forwarded call then runs without the lock, so
    // calls from several threads reach the stack at the same time and the stack does its own
    // locking.
    std::lock_guard lock(g_mutex);
    return g_stack;
}

}  // namespace

extern "C" {

// Copies the caller's shared_ptr, so the caller may drop its own afterwards. A null pointer and a
// pointer to an empty shared_ptr both detach. If this held the last reference to the previous
// stack, that stack is destroyed here under the lock.
void KavuSimAttachStack(const std::shared_ptr<WinrtStack>* stack) {
    std::lock_guard lock(g_mutex);
    g_stack = stack ? *stack : nullptr;
    // Passes on a callback registered earlier; if there was none, the new stack is given null.
    if (g_stack) g_stack->RegisterLogCallback(g_log);
}

void StartDeviceScan(const char* const* serviceUuids, std::int32_t count) {
    if (const auto stack = Stack()) stack->StartDeviceScan(serviceUuids, count);
}

// The block flag is ignored, so the call returns at once whatever the caller asks for. Without a
// stack or a record to fill, the answer is FINISHED, so a caller that polls until the end stops
// instead of looping forever.
ScanStatus PollDevice(DeviceUpdate* device, Bool /*block*/) {
    const auto stack = Stack();
    return stack && device ? stack->PollDevice(*device) : ScanStatus::FINISHED;
}

void StopDeviceScan() {
    if (const auto stack = Stack()) stack->StopDeviceScan();
}

void ScanServices(const char16_t* deviceId) {
    // The stack takes its ids without a null check in between, so null ids are dropped here.
    if (const auto stack = Stack(); stack && deviceId) stack->ScanServices(deviceId);
}

ScanStatus PollService(Service* service, Bool /*block*/) {
    const auto stack = Stack();
    return stack && service ? stack->PollService(*service) : ScanStatus::FINISHED;
}

void ScanCharacteristics(const char16_t* deviceId, const char16_t* serviceId) {
    if (const auto stack = Stack(); stack && deviceId && serviceId)
        stack->ScanCharacteristics(deviceId, serviceId);
}

ScanStatus PollCharacteristic(Characteristic* characteristic, Bool /*block*/) {
    const auto stack = Stack();
    return stack && characteristic ? stack->PollCharacteristic(*characteristic) : ScanStatus::FINISHED;
}

Bool SubscribeCharacteristic(const char16_t* deviceId, const char16_t* serviceId,
                             const char16_t* characteristicId, Bool /*block*/) {
    const auto stack = Stack();
    // The && chain reaches the stack only once every pointer is known to be set.
    return stack && deviceId && serviceId && characteristicId &&
           stack->SubscribeCharacteristic(deviceId, serviceId, characteristicId);
}

Bool PollData(BLEData* data, Bool /*block*/) {
    const auto stack = Stack();
    // False covers both an empty queue and a detached stack; the caller cannot tell them apart.
    return stack && data && stack->PollData(*data);
}

Bool SendData(const BLEData* data, Bool /*block*/) {
    const auto stack = Stack();
    return stack && data && stack->SendData(*data);
}

void Quit() {
    // The stack stays attached after this, so later calls still reach it.
    if (const auto stack = Stack()) stack->Quit();
}

void GetError(ErrorMessage* error) {
    if (!error) return;
    if (const auto stack = Stack()) {
        stack->GetError(*error);
        return;
    }
    // The array has three elements, 'O', 'k' and the terminator, and std::end lies behind the
    // terminator, so the copied text is terminated.
    const char16_t ok[] = u"Ok";
    std::copy(std::begin(ok), std::end(ok), error->msg);
}

void Disconnect(const char16_t* deviceId) {
    if (const auto stack = Stack(); stack && deviceId) stack->Disconnect(deviceId);
}

void RegisterLogCallback(LogCallback callback) {
    // Storing and forwarding under one lock means that a stack attached at the same moment gets
    // this callback whichever call comes first.
    std::lock_guard lock(g_mutex);
    g_log = callback;
    if (g_stack) g_stack->RegisterLogCallback(callback);
}

Bool PollDisconnected(DeviceUpdate* device, Bool /*block*/) {
    const auto stack = Stack();
    return stack && device && stack->PollDisconnected(*device);
}

}  // extern "C"

// Each defined with the type the SDK calls it through.
namespace Abi = Kavu::Util::BleWinrt;
// Functions looked up by name in a loaded library carry no type, so a changed parameter or return
// type would otherwise show only as a broken call at run time. These checks turn it into a compile
// error.
static_assert(std::is_same_v<decltype(StartDeviceScan), Abi::StartDeviceScanFunction>);
static_assert(std::is_same_v<decltype(PollDevice), Abi::PollDeviceFunction>);
static_assert(std::is_same_v<decltype(StopDeviceScan), Abi::StopDeviceScanFunction>);
static_assert(std::is_same_v<decltype(ScanServices), Abi::ScanServicesFunction>);
static_assert(std::is_same_v<decltype(PollService), Abi::PollServiceFunction>);
static_assert(std::is_same_v<decltype(ScanCharacteristics), Abi::ScanCharacteristicsFunction>);
static_assert(std::is_same_v<decltype(PollCharacteristic), Abi::PollCharacteristicFunction>);
static_assert(std::is_same_v<decltype(SubscribeCharacteristic), Abi::SubscribeCharacteristicFunction>);
static_assert(std::is_same_v<decltype(PollData), Abi::PollDataFunction>);
static_assert(std::is_same_v<decltype(SendData), Abi::SendDataFunction>);
static_assert(std::is_same_v<decltype(Quit), Abi::QuitFunction>);
static_assert(std::is_same_v<decltype(GetError), Abi::GetErrorFunction>);
static_assert(std::is_same_v<decltype(Disconnect), Abi::DisconnectFunction>);
static_assert(std::is_same_v<decltype(RegisterLogCallback), Abi::RegisterLogCallbackFunction>);
static_assert(std::is_same_v<decltype(PollDisconnected), Abi::PollDisconnectedFunction>);
