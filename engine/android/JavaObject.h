#pragma once

#include <span>
#include <string_view>

#include "engine/android/JavaValue.h"

// An object on the Java side. Calls are made on the calling thread, which must be attached to the Java
// virtual machine; implementations are called from the main thread and from timer threads.
class JavaObject {
public:
    virtual ~JavaObject() = default;
    virtual JavaValue Call(std::string_view method, std::span<const JavaValue> arguments) = 0;
};
