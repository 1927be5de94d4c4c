#pragma once

#include <memory>
#include <string_view>

#include "sim/platform/windows/WindowsBleStack.h"
#include "sim/platform/windows/library/WinrtStack.h"
#include "sim/radio/Radio.h"
#include "util/NativeLibrary.h"

namespace Kavu::Sim {

// A simulated Windows BLE stack over the radio, put into the loadable library "BleWinrtDll" while this
// lives: whoever loads that library by name drives the radio through its functions.
class WindowsBleLibrary {
public:
    static constexpr std::string_view kName = "BleWinrtDll";

    // Throws std::runtime_error when the library cannot be loaded.
    explicit WindowsBleLibrary(std::shared_ptr<Radio> radio);
    ~WindowsBleLibrary();
    WindowsBleLibrary(const WindowsBleLibrary&) = delete;
    WindowsBleLibrary& operator=(const WindowsBleLibrary&) = delete;

    // The Windows editor, where the SDK's Windows backend works, with the library over this radio: the
    // engine's platform settings are set, and the library stays installed while the result lives.
    static std::unique_ptr<WindowsBleLibrary> InstallInWindowsEditor(std::shared_ptr<Radio> radio);

    WindowsBleStack& Stack() const { return *_stack; }

private:
    Util::NativeLibrary _library{kName};
    Winrt::AttachStackFunction* _attach = nullptr;
    std::shared_ptr<WindowsBleStack> _stack;
};

}  // namespace Kavu::Sim
