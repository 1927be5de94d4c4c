#pragma once

#include <mutex>
#include <string>

#include "engine/core/EngineLog.h"
#include "util/NativeLibrary.h"

// Loads a native library by name for the life of the process; one that cannot be loaded is logged at
// Error in the engine's log (on the desktop the SDK's own lines go nowhere, and this one must be seen).
inline const Kavu::Util::NativeLibrary& LoadNativeLibrary(const char* name) {
    const auto* library = new Kavu::Util::NativeLibrary(name);
    if (!library->Loaded())
        EngineLog::Error(std::string("Native library ") + name +
                         " could not be loaded: " + library->LoadError());
    return *library;
}

template <class Signature>
class NativeFunction;

// One exported function of a native library, looked up on its first call and kept for later calls. The
// lookup runs once even when the first calls come from several threads at a time. A missing function is
// logged once at Error in the engine's log; calling it does nothing and returns the result type's zero.
template <class Result, class... Args>
class NativeFunction<Result(Args...)> {
public:
    // The library is reached through a function, so that it loads on the first call of any of its
    // functions; constant-initialised, so that a call during another object's static initialisation
    // finds it ready.
    constexpr NativeFunction(const Kavu::Util::NativeLibrary& (*library)(), const char* libraryName,
                             const char* name)
        : _library(library), _libraryName(libraryName), _name(name) {}
    NativeFunction(const NativeFunction&) = delete;
    NativeFunction& operator=(const NativeFunction&) = delete;

    Result operator()(Args... args) {
        std::call_once(_resolved, [this] { Resolve(); });
        if (!_address) return Result();
        return _address(args...);
    }

private:
    void Resolve() {
        const Kavu::Util::NativeLibrary& library = _library();
        _address = library.Find<Result(Args...)>(_name);
        // The library's own failure to load is reported where it is loaded.
        if (!_address && library.Loaded())
            EngineLog::Error(std::string("Native library ") + _libraryName + " has no function " + _name);
    }

    const Kavu::Util::NativeLibrary& (*const _library)();
    const char* const _libraryName;
    const char* const _name;
    std::once_flag _resolved;
    Result (*_address)(Args...) = nullptr;
};
