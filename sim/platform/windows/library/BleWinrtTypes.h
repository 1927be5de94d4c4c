#pragma once

#include "util/BleWinrtAbi.h"

// The records of the Windows BLE library "BleWinrtDll" as they cross its C boundary, under the stand-in's
// names: the very types the SDK calls the library with.
namespace Kavu::Sim::Winrt {

using Util::BleWinrt::BLEData;
using Util::BleWinrt::Bool;
using Util::BleWinrt::Characteristic;
using Util::BleWinrt::DeviceUpdate;
using Util::BleWinrt::ErrorMessage;
using Util::BleWinrt::LogCallback;
using Util::BleWinrt::ScanStatus;
using Util::BleWinrt::Service;

}  // namespace Kavu::Sim::Winrt
