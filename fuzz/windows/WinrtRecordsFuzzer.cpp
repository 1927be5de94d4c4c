/*
 * Turns each fuzz input into a simulated WinRT Bluetooth stack and drives the Windows backend
 * against it. The entry point sets the platform, then Run attaches the stack to the native
 * library, steps a fresh engine on a virtual clock so that scan results lead to connections, and
 * detaches again. The library stays loaded between inputs, while the engine, backend and stack
 * live for one input.
 */
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/core/VirtualClock.h"
#include "fuzz/transport/ConnectAndSubscribe.h"
#include "fuzz/windows/FuzzedWinrtStack.h"
#include "sdk/client/transport/windows/WinGatt.h"
#include "util/NativeLibrary.h"

namespace {

Kavu::Sim::Winrt::AttachStackFunction& Attach() {
    static const Kavu::Util::NativeLibrary library("BleWinrtDll");
    return *library.Find<Kavu::Sim::Winrt::AttachStackFunction>(Kavu::Sim::Winrt::kAttachStackSymbol);
}

// The Windows driver polls the records of one input: it scans, connects to every device it is told of and
// subscribes, for a few frames, on an engine of its own.
void Run(std::span<const std::uint8_t> data) {
    const LogCapture quiet(LogType::Exception);
    const std::shared_ptr<Kavu::Sim::Winrt::WinrtStack> stack = std::make_shared<FuzzedWinrtStack>(data);
    Attach()(&stack);
    {
        // The inner scope destroys the backend and then the engine while the simulated stack is
        // still attached.
        VirtualClock clock;
        Engine engine(clock);
        WinGatt gatt;
        gatt.Initialize(
            true, false, [] {}, [](std::string_view) {});
        gatt.ScanForPeripheralsWithServices(
            {}, [](std::string_view, std::string_view) {},
            [&](std::string_view address, std::string_view, int, Bytes) {
                ConnectAndSubscribe(gatt, std::string(address));
            },
            false, false, 0);
        for (int frame = 0; frame < 30; ++frame) engine.Step();
        gatt.DeInitialize([] {});
        engine.Step();
    }
    Attach()(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Application::SetPlatform(RuntimePlatform::WindowsEditor);
    Application::SetIsEditor(true);
    Run(std::span(data, size));
    return 0;
}
