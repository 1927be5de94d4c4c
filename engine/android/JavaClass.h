#pragma once

#include <span>
#include <string_view>

#include "engine/android/JavaValue.h"

// A Java class reached by its fully qualified name, offering static methods.
class JavaClass {
public:
    virtual ~JavaClass() = default;
    virtual JavaValue CallStatic(std::string_view method, std::span<const JavaValue> arguments) = 0;
};
