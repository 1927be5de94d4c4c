/*
 * Holds the process's single Java machine and hands out what calls into it need: an environment
 * for the calling thread, and classes kept by name. Start or Adopt publishes the runtime under one
 * mutex, and Current reads it without locking. Class gets its environment from Env, which attaches
 * a thread the machine does not know and notes it in a thread-local, whose destructor detaches the
 * thread when it ends.
 */
#include "engine/android/jni/JniRuntime.h"

#include <atomic>
#include <stdexcept>

#include "engine/android/jni/JniClass.h"
#include "engine/android/jni/JniException.h"
#include "engine/core/EngineLog.h"

namespace {

// Never destroyed: the machine outlives every thread and static that may still call it.
std::atomic<JniRuntime*> g_runtime{nullptr};
// Held from the check to the store in Start and Adopt, so that two threads cannot both make a
// runtime.
std::mutex g_startMutex;

// Detaches a thread that this code attached, when the thread ends.
struct ThreadAttachment {
    // Stays null on threads that Java made or that were attached elsewhere: those are not ours to
    // detach.
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment t_attachment;

// "com.kavu.ble.KavuBlePlugin" as JNI names it: "com/kavu/ble/KavuBlePlugin".
std::string InternalName(std::string_view qualifiedName) {
    std::string name(qualifiedName);
    for (char& c : name)
        if (c == '.') c = '/';
    return name;
}

}  // namespace

JniRuntime& JniRuntime::Start(const std::vector<std::string>& options) {
    std::lock_guard lock(g_startMutex);
    jsize existing = 0;
    JavaVM* running = nullptr;
    // The second test finds a machine created by other code, which g_runtime knows nothing of.
    if (g_runtime.load() || (JNI_GetCreatedJavaVMs(&running, 1, &existing) == JNI_OK && existing > 0))
        throw std::runtime_error("a Java virtual machine runs in this process already");
    std::vector<JavaVMOption> vmOptions;
    // vmOptions only points into the strings, so they have to stay unchanged until
    // JNI_CreateJavaVM returns.
    for (const std::string& option : options)
        vmOptions.push_back({const_cast<char*>(option.c_str()), nullptr});
    JavaVMInitArgs args{};
    args.version = kVersion;
    args.nOptions = static_cast<jint>(vmOptions.size());
    args.options = vmOptions.data();
    // An option the machine does not recognise makes the start fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (const jint result = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args); result != JNI_OK)
        throw std::runtime_error("the Java virtual machine did not start (JNI error " +
                                 std::to_string(result) + ")");
    auto* runtime = new JniRuntime(vm);
    g_runtime.store(runtime);
    return *runtime;
}

JniRuntime& JniRuntime::Adopt(JavaVM* vm) {
    std::lock_guard lock(g_startMutex);
    // A later call returns the runtime already there and ignores vm.
    if (JniRuntime* runtime = g_runtime.load()) return *runtime;
    auto* runtime = new JniRuntime(vm);
    g_runtime.store(runtime);
    return *runtime;
}

JniRuntime* JniRuntime::Current() {
    return g_runtime.load();
}

std::shared_ptr<JavaClass> JniRuntime::FindClass(std::string_view qualifiedName) {
    return Class(qualifiedName);
}

std::shared_ptr<JniClass> JniRuntime::Class(std::string_view qualifiedName) {
    {
        // The lock covers the map alone and is released before the slow lookup, so two threads may
        // look up the same class at once.
        std::lock_guard lock(_mutex);
        if (auto found = _classes.find(qualifiedName); found != _classes.end()) return found->second;
    }
    JNIEnv* env = Env();
    if (!env) return nullptr;
    const jclass local = env->FindClass(InternalName(qualifiedName).c_str());
    if (JniException::Report(env, "Looking up the Java class " + std::string(qualifiedName)) || !local) {
        EngineLog::Error("The Java class " + std::string(qualifiedName) + " is not on the class path");
        // A failure is not kept: the next call for this name looks again.
        return nullptr;
    }
    auto javaClass = std::make_shared<JniClass>(*this, std::string(qualifiedName),
                                                static_cast<jclass>(env->NewGlobalRef(local)));
    env->DeleteLocalRef(local);
    std::lock_guard lock(_mutex);
    // A racing lookup may have kept its own already: one is enough.
    return _classes.emplace(std::string(qualifiedName), std::move(javaClass)).first->second;
}

void JniRuntime::AttachCurrentThread() {
    Env();
}

bool JniRuntime::IsCurrentThreadAttached() {
    JNIEnv* env = nullptr;
    // Only asks; unlike Env, it leaves an unattached thread as it is.
    return _vm->GetEnv(reinterpret_cast<void**>(&env), kVersion) == JNI_OK;
}

JNIEnv* JniRuntime::Env() {
    JNIEnv* env = nullptr;
    if (_vm->GetEnv(reinterpret_cast<void**>(&env), kVersion) == JNI_OK) return env;
    // A daemon: a thread still attached never holds the machine back from shutting down.
    if (_vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        EngineLog::Error("A thread could not attach to the Java virtual machine");
        return nullptr;
    }
    t_attachment.vm = _vm;
    return env;
}
