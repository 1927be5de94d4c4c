#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Kavu::Sim::Osx {

// What the loadable library forwards its functions to: the simulated Mac's BLE stack, which lives in the
// program that loads the library. Called on the main thread and on timer threads.
class OsxStack {
public:
    // objectName, commandName, commandData.
    using SendMessageCallback = void (*)(const char*, const char*, const char*);

    virtual ~OsxStack() = default;

    virtual void ConnectSendMessageCallback(SendMessageCallback callback) = 0;
    virtual void Initialize(bool asCentral, bool asPeripheral) = 0;
    virtual void DeInitialize() = 0;
    virtual void PauseMessages(bool isPaused) = 0;
    // No filter reports every device.
    virtual void ScanForPeripheralsWithServices(const std::optional<std::string>& serviceUUIDs,
                                                bool allowDuplicates, bool rssiOnly,
                                                bool clearPeripheralList) = 0;
    virtual void RetrieveListOfPeripheralsWithServices(const std::string& serviceUUIDs) = 0;
    virtual void StopScan() = 0;
    virtual void ConnectToPeripheral(const std::string& name) = 0;
    virtual void DisconnectAll() = 0;
    virtual void RequestMtu(const std::string& name, int mtu) = 0;
    virtual void DisconnectPeripheral(const std::string& name) = 0;
    virtual void ReadCharacteristic(const std::string& name, const std::string& service,
                                    const std::string& characteristic) = 0;
    virtual void WriteCharacteristic(const std::string& name, const std::string& service,
                                     const std::string& characteristic, std::vector<std::uint8_t> data,
                                     bool withResponse) = 0;
    virtual void SubscribeCharacteristic(const std::string& name, const std::string& service,
                                         const std::string& characteristic) = 0;
    virtual void UnSubscribeCharacteristic(const std::string& name, const std::string& service,
                                           const std::string& characteristic) = 0;
};

// The one function the library exports beyond its own: the program puts its stack in (null takes it out).
using AttachStackFunction = void(const std::shared_ptr<OsxStack>* stack);
inline constexpr const char* kAttachStackSymbol = "KavuSimAttachOsxStack";

}  // namespace Kavu::Sim::Osx
