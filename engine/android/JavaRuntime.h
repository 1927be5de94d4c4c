#pragma once

#include <memory>
#include <string_view>

#include "engine/android/JavaClass.h"

// A Java virtual machine behind the Java bridge, such as the one JNI reaches on a device. Thread-safe.
class JavaRuntime {
public:
    virtual ~JavaRuntime() = default;
    // Null, with an error log line, when the class is not on the class path.
    virtual std::shared_ptr<JavaClass> FindClass(std::string_view qualifiedName) = 0;
    virtual void AttachCurrentThread() = 0;
    virtual bool IsCurrentThreadAttached() = 0;
};
