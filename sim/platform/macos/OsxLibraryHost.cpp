#include "sim/platform/macos/OsxLibraryHost.h"

#include <dlfcn.h>

#include <string>

#include "engine/core/EngineLog.h"

namespace Kavu::Sim {

OsxLibraryHost::OsxLibraryHost(std::shared_ptr<Radio> radio) : _stack(OsxCentral::Create(std::move(radio))) {
    // Kept loaded: the backend finds the same library under the same name.
    void* library = dlopen(kLibraryFile, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        EngineLog::Error(std::string("macOS library stand-in could not be loaded: ") + dlerror());
        return;
    }
    _attach = reinterpret_cast<Osx::AttachStackFunction*>(dlsym(library, Osx::kAttachStackSymbol));
    if (!_attach) {
        EngineLog::Error(std::string("macOS library stand-in has no ") + Osx::kAttachStackSymbol);
        return;
    }
    const std::shared_ptr<Osx::OsxStack> stack = _stack;
    _attach(&stack);
}

OsxLibraryHost::~OsxLibraryHost() {
    if (_attach) _attach(nullptr);
}

}  // namespace Kavu::Sim
