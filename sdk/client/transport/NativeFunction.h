#pragma once

#include <mutex>
#include <type_traits>

#include "sdk/client/transport/NativeLibrary.h"

template <class Signature>
class NativeFunction;

// One exported function of a native library, looked up on its first call and kept for later calls. The
// lookup runs once even when the first calls come from several threads at a time. Calling a function that
// is missing does nothing and returns the result type's zero.
template <class Result, class... Args>
class NativeFunction<Result(Args...)> {
public:
    using Pointer = Result (*)(Args...);

    // Constant-initialised, so that a call during another object's static initialisation finds it ready.
    constexpr NativeFunction(NativeLibrary& (*library)(), const char* name)
        : _library(library), _name(name) {}
    NativeFunction(const NativeFunction&) = delete;
    NativeFunction& operator=(const NativeFunction&) = delete;

    Result operator()(Args... args) {
        std::call_once(_resolved,
                       [this] { _address = reinterpret_cast<Pointer>(_library().Resolve(_name)); });
        if (!_address) return Result();
        return _address(args...);
    }

private:
    NativeLibrary& (*const _library)();
    const char* const _name;
    std::once_flag _resolved;
    Pointer _address = nullptr;
};
