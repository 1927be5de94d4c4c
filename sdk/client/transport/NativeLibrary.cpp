#include "sdk/client/transport/NativeLibrary.h"

#include <dlfcn.h>

#include "engine/core/EngineLog.h"

std::string NativeLibrary::FileName(std::string_view name) {
    return "lib" + std::string(name) + ".so";
}

void* NativeLibrary::Resolve(const char* function) {
    std::call_once(_opened, [this] { Open(); });
    if (!_handle) return nullptr;
    void* address = dlsym(_handle, function);
    if (!address) EngineLog::Error("Native library " + _name + " has no function " + function);
    return address;
}

void NativeLibrary::Open() {
    // The engine's log, not the SDK's: on the desktop the SDK's lines go nowhere, and this one must be seen.
    // Every symbol bound now, so that a library that does not fit fails here rather than at a later call.
    _handle = dlopen(FileName(_name).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!_handle) EngineLog::Error("Native library " + _name + " could not be loaded: " + dlerror());
}
