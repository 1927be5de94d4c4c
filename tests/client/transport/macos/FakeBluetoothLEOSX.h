#pragma once

#include <string>
#include <vector>

#include "sdk/client/transport/macos/BluetoothLEOSX.h"

// What the recording library was called with: one entry "Function(arg,arg,...)" per call, a null string
// as "null" and bytes as hexadecimal.
std::vector<std::string>& FakeOsxCalls();
// The message callback last registered.
BluetoothLEOSX::SendMessageCallbackDelegate FakeOsxCallback();
