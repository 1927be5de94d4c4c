#pragma once

#include <jni.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/android/JavaRuntime.h"

class JniClass;

// The process's Java virtual machine reached through JNI. A machine cannot be started twice in a process,
// so there is one runtime, started by whoever owns the process (a test environment, a tool's main; on a
// device JNI_OnLoad adopts the machine that loaded the library), never at static initialisation, and it
// lives until the process ends. Threads attach on their first call and detach when they end. Thread-safe.
class JniRuntime : public JavaRuntime {
public:
    static constexpr jint kVersion = JNI_VERSION_1_8;

    // Starts the machine with these options ("-Djava.class.path=...", "-Xmx64m"); throws
    // std::runtime_error when one was started already or it fails to start.
    static JniRuntime& Start(const std::vector<std::string>& options);
    // The machine that loaded this code.
    static JniRuntime& Adopt(JavaVM* vm);
    // The runtime of the process, or null before Start or Adopt.
    static JniRuntime* Current();

    // Classes are looked up once and kept; look them up from the main thread, since on a device a
    // natively attached thread sees only the system class loader.
    std::shared_ptr<JavaClass> FindClass(std::string_view qualifiedName) override;
    std::shared_ptr<JniClass> Class(std::string_view qualifiedName);
    void AttachCurrentThread() override;
    bool IsCurrentThreadAttached() override;

    // The calling thread's environment, attaching the thread first if it is not (null if that fails).
    JNIEnv* Env();

private:
    explicit JniRuntime(JavaVM* vm) : _vm(vm) {}

    JavaVM* const _vm;
    std::mutex _mutex;
    std::map<std::string, std::shared_ptr<JniClass>, std::less<>> _classes;
};
