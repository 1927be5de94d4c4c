#pragma once

#include <string>
#include <string_view>

#include "sdk/client/protocol/GattServices.h"
#include "sdk/client/transport/Gatt.h"

// Connects to the device and subscribes to the watch's output with a callback in every place, so that
// whatever the platform then reports finds one waiting.
inline void ConnectAndSubscribe(Gatt& gatt, const std::string& address) {
    gatt.ConnectToPeripheral(
        address, [](std::string_view) {}, [](std::string_view, std::string_view) {},
        [](std::string_view, std::string_view, std::string_view) {}, [](std::string_view) {});
    gatt.SubscribeCharacteristicWithDeviceAddress(
        address, Kavu::GattServices::ProtobufServiceUUID, Kavu::GattServices::ProtobufOutputUUID,
        [](std::string_view, std::string_view) {}, [](std::string_view, std::string_view, Bytes) {});
}
