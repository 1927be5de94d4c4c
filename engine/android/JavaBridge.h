#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/android/JavaClass.h"

// The engine's bridge to Java: classes looked up by fully qualified name, and attaching threads to the
// virtual machine. On these machines Java classes are stand-ins that register themselves by name; a JNI
// implementation can take their place on a device without touching the callers. Thread-safe.
class JavaBridge {
public:
    static void RegisterClass(std::string qualifiedName, std::shared_ptr<JavaClass> javaClass);
    static void UnregisterClass(std::string_view qualifiedName);
    // Null when no class of that name exists.
    static std::shared_ptr<JavaClass> FindClass(std::string_view qualifiedName);

    // Attaches the calling thread to the Java virtual machine (idempotent per thread).
    static void AttachCurrentThread();
    static bool IsCurrentThreadAttached();
};
