/*
 * Opens a shared library once, in the constructor, and keeps either its handle for symbol lookups
 * or the error text.
 */
#include "util/NativeLibrary.h"

#include <dlfcn.h>

namespace Kavu::Util {

NativeLibrary::NativeLibrary(std::string_view name) {
    const std::string file = FileName(name);
    // RTLD_NOW resolves undefined symbols here, so a missing one fails the load instead of a later
    // call.
    _handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!_handle) {
        const char* error = dlerror();
        _loadError = error ? error : file + ": not found";
    }
}

std::string NativeLibrary::FileName(std::string_view name) {
    return "lib" + std::string(name) + ".so";
}

void* NativeLibrary::FindSymbol(std::string_view symbol) const {
    if (!_handle) return nullptr;
    return dlsym(_handle, std::string(symbol).c_str());
}

}  // namespace Kavu::Util
