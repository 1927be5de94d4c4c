#pragma once

#include <memory>

#include "sim/platform/macos/OsxCentral.h"
#include "sim/radio/Radio.h"

namespace Kavu::Sim {

// Puts the simulated Mac's BLE stack on the radio and attaches it to the macOS library stand-in, loaded by
// its name as the backend loads it, so that the library's functions drive the radio. Detaches in its
// destructor. A library that cannot be loaded is logged at Error; the stack then stays unattached.
class OsxLibraryHost {
public:
    static constexpr const char* kLibraryFile = "libBluetoothLEOSX.so";

    explicit OsxLibraryHost(std::shared_ptr<Radio> radio);
    ~OsxLibraryHost();
    OsxLibraryHost(const OsxLibraryHost&) = delete;
    OsxLibraryHost& operator=(const OsxLibraryHost&) = delete;

    bool Attached() const { return _attach != nullptr; }
    OsxCentral& Stack() const { return *_stack; }

private:
    std::shared_ptr<OsxCentral> _stack;
    Osx::AttachStackFunction* _attach = nullptr;
};

}  // namespace Kavu::Sim
