#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/android/JavaClass.h"
#include "engine/android/JavaRuntime.h"

// The engine's bridge to Java: classes looked up by fully qualified name, and attaching threads to the
// virtual machine. Classes are stand-ins that register themselves by name, or come from a Java virtual
// machine (JNI) once one is set; a registered stand-in hides a class of the same name in the machine.
// Without a machine, attaching is the stand-in's own bookkeeping. Thread-safe.
class JavaBridge {
public:
    static void RegisterClass(std::string qualifiedName, std::shared_ptr<JavaClass> javaClass);
    static void UnregisterClass(std::string_view qualifiedName);
    // Null when no class of that name exists.
    static std::shared_ptr<JavaClass> FindClass(std::string_view qualifiedName);

    // The virtual machine behind the bridge; null (the default) for none. A machine lives as long as the
    // process, so the bridge keeps a plain pointer.
    static void SetRuntime(JavaRuntime* runtime);
    static JavaRuntime* Runtime();

    // Attaches the calling thread to the Java virtual machine (idempotent per thread).
    static void AttachCurrentThread();
    static bool IsCurrentThreadAttached();
};
