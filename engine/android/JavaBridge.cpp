#include "engine/android/JavaBridge.h"

#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<JavaClass>, std::less<>> classes;
    JavaRuntime* runtime = nullptr;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// The thread that starts the process plays the engine's main thread, which the virtual machine attached
// before any of our code ran.
const std::thread::id g_mainThread = std::this_thread::get_id();
// Read and written only while no runtime is set, so attaching through a runtime leaves it false.
thread_local bool t_attached = false;

}  // namespace

void JavaBridge::RegisterClass(std::string qualifiedName, std::shared_ptr<JavaClass> javaClass) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.classes.insert_or_assign(std::move(qualifiedName), std::move(javaClass));
}

void JavaBridge::UnregisterClass(std::string_view qualifiedName) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // Searching first lets the string_view serve as the key, and an unknown name is simply
    // ignored.
    if (auto found = registry.classes.find(qualifiedName); found != registry.classes.end())
        registry.classes.erase(found);
}

std::shared_ptr<JavaClass> JavaBridge::FindClass(std::string_view qualifiedName) {
    JavaRuntime* runtime = nullptr;
    {
        Registry& registry = TheRegistry();
        std::lock_guard lock(registry.mutex);
        const auto found = registry.classes.find(qualifiedName);
        if (found != registry.classes.end()) return found->second;
        // Copied under the lock because it is used after the lock is gone.
        runtime = registry.runtime;
    }
    // Outside the lock: the machine may run class initialisers that call back into the bridge.
    return runtime ? runtime->FindClass(qualifiedName) : nullptr;
}

void JavaBridge::SetRuntime(JavaRuntime* runtime) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.runtime = runtime;
}

JavaRuntime* JavaBridge::Runtime() {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    return registry.runtime;
}

void JavaBridge::AttachCurrentThread() {
    if (JavaRuntime* runtime = Runtime()) return runtime->AttachCurrentThread();
    t_attached = true;
}

bool JavaBridge::IsCurrentThreadAttached() {
    if (JavaRuntime* runtime = Runtime()) return runtime->IsCurrentThreadAttached();
    // The main thread counts as attached without ever calling AttachCurrentThread; other threads
    // must call it first.
    return t_attached || std::this_thread::get_id() == g_mainThread;
}
