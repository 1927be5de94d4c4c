#pragma once

#include <memory>
#include <string_view>

#include "sim/platform/macos/OsxCentral.h"
#include "sim/platform/macos/library/OsxStack.h"
#include "sim/radio/Radio.h"
#include "util/NativeLibrary.h"

namespace Kavu::Sim {

// A simulated Mac BLE stack over the radio, put into the loadable library "BluetoothLEOSX" while this
// lives: whoever loads that library by name drives the radio through its functions.
class OsxLibraryHost {
public:
    static constexpr std::string_view kName = "BluetoothLEOSX";
    // The MTU the stack exchanges on every new link.
    static constexpr int kLinkMtu = OsxCentral::kLinkMtu;

    // Throws std::runtime_error when the library cannot be loaded.
    explicit OsxLibraryHost(std::shared_ptr<Radio> radio);
    ~OsxLibraryHost();
    OsxLibraryHost(const OsxLibraryHost&) = delete;
    OsxLibraryHost& operator=(const OsxLibraryHost&) = delete;

    OsxCentral& Stack() const { return *_stack; }

private:
    Util::NativeLibrary _library{kName};
    Osx::AttachStackFunction* _attach = nullptr;
    std::shared_ptr<OsxCentral> _stack;
};

}  // namespace Kavu::Sim
