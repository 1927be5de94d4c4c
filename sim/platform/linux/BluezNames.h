/*
 * Holds the strings that clients match exactly, in two groups: the bus and interface names that
 * objects are served under, and the error names that failed calls carry.
 */
#pragma once

namespace Kavu::Sim::BluezNames {

// The names of BlueZ's D-Bus API that the daemon serves.
inline constexpr const char* kService = "org.bluez";
inline constexpr const char* kAdapter = "org.bluez.Adapter1";
inline constexpr const char* kDevice = "org.bluez.Device1";
inline constexpr const char* kGattService = "org.bluez.GattService1";
inline constexpr const char* kGattCharacteristic = "org.bluez.GattCharacteristic1";

// Handlers pair one of these names with a readable text.
inline constexpr const char* kFailed = "org.bluez.Error.Failed";
inline constexpr const char* kInProgress = "org.bluez.Error.InProgress";
inline constexpr const char* kNotPermitted = "org.bluez.Error.NotPermitted";
inline constexpr const char* kNotSupported = "org.bluez.Error.NotSupported";
inline constexpr const char* kNotConnected = "org.bluez.Error.NotConnected";
inline constexpr const char* kNotReady = "org.bluez.Error.NotReady";
// Answers Connect on a live link, whereas InProgress answers it during an attempt.
inline constexpr const char* kAlreadyConnected = "org.bluez.Error.AlreadyConnected";
inline constexpr const char* kInvalidArguments = "org.bluez.Error.InvalidArguments";
// Given to Connect calls still pending when their device is destroyed.
inline constexpr const char* kDoesNotExist = "org.bluez.Error.DoesNotExist";

}  // namespace Kavu::Sim::BluezNames
