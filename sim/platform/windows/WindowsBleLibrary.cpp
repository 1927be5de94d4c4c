/*
 * Puts a simulated stack into the loaded library for the lifetime of the object. The constructor
 * finds the attach function, creates the stack and passes it in; the destructor passes null.
 */
#include "sim/platform/windows/WindowsBleLibrary.h"

#include <stdexcept>
#include <string>

#include "engine/core/Application.h"

namespace Kavu::Sim {

WindowsBleLibrary::WindowsBleLibrary(std::shared_ptr<Radio> radio)
    : _attach(_library.Find<Winrt::AttachStackFunction>(Winrt::kAttachStackSymbol)),
      _stack(WindowsBleStack::Create(std::move(radio))) {
    // The error text tells a library that did not load from one that loaded without the attach
    // function.
    if (!_attach)
        throw std::runtime_error("cannot install the Windows BLE library stand-in: " +
                                 (_library.Loaded() ? std::string("it has no ") + Winrt::kAttachStackSymbol
                                                    : _library.LoadError()));
    const std::shared_ptr<Winrt::WinrtStack> stack = _stack;
    _attach(&stack);
}

WindowsBleLibrary::~WindowsBleLibrary() {
    _attach(nullptr);
}

std::unique_ptr<WindowsBleLibrary> WindowsBleLibrary::InstallInWindowsEditor(std::shared_ptr<Radio> radio) {
    // Engine-wide settings, which the destructor does not restore.
    Application::SetPlatform(RuntimePlatform::WindowsEditor);
    Application::SetIsEditor(true);
    return std::make_unique<WindowsBleLibrary>(std::move(radio));
}

}  // namespace Kavu::Sim
