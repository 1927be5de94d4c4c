/*
 * Creates the process's single backend on first use and hands out the same object afterwards.
 * Instance reads an atomic pointer and, while that is null, builds the backend under SyncRoot, the
 * lock that also guards the registered factories. A registered factory takes precedence over the
 * built-in choice for the platform.
 */
#include "sdk/client/transport/GattImpl.h"

#include <atomic>
#include <map>
#include <mutex>

#include "engine/android/JavaBridge.h"
#include "engine/core/Application.h"
#include "sdk/client/transport/DummyGatt.h"
#include "sdk/client/transport/JavaThreadAttacher.h"
#include "sdk/client/transport/android/AndroidGatt.h"
#include "sdk/client/transport/linux/LinuxGatt.h"
#include "sdk/client/transport/macos/OsxGatt.h"
#include "sdk/client/transport/uwp/UwpGatt.h"
#include "sdk/client/transport/windows/WinGatt.h"

namespace {

// Written once; never released, so no static destructor races a late user.
std::atomic<Gatt*> g_instance{nullptr};

std::mutex& SyncRoot() {
    static std::mutex syncRoot;
    return syncRoot;
}

// Guarded by SyncRoot().
std::map<RuntimePlatform, GattImpl::Factory>& Factories() {
    static auto* factories = new std::map<RuntimePlatform, GattImpl::Factory>;
    return *factories;
}

// Runs with SyncRoot() held, so a factory must not call Instance() or RegisterBackend: the mutex
// is not recursive. It must also return an object, as Instance dereferences the result.
std::unique_ptr<Gatt> MakeBackend() {
    const auto found = Factories().find(Application::Platform());
    // An empty function registered for the platform counts as none and falls through to the
    // built-in choice.
    if (found != Factories().end() && found->second) return found->second();
    if (Application::Platform() == RuntimePlatform::Android) {
        // The headset build's backend. Timer threads that call it attach to the Java virtual machine first.
        Kavu::JavaThreadAttacher::SetAttach(&JavaBridge::AttachCurrentThread);
        return std::make_unique<AndroidGatt>();
    }
    switch (Application::Platform()) {
        case RuntimePlatform::WindowsEditor:
        case RuntimePlatform::WindowsPlayer:
            return std::make_unique<WinGatt>();
        case RuntimePlatform::OSXEditor:
        case RuntimePlatform::OSXPlayer:
            return std::make_unique<OsxGatt>();
        case RuntimePlatform::WSAPlayer:
            return std::make_unique<UwpGatt>();
        case RuntimePlatform::LinuxEditor:
        case RuntimePlatform::LinuxPlayer:
            return std::make_unique<LinuxGatt>();
        default:
            return std::make_unique<DummyGatt>();
    }
}

}  // namespace

Gatt& GattImpl::Instance() {
    // The acquire pairs with the release store below, so a thread that sees the pointer also sees
    // the finished backend.
    if (Gatt* instance = g_instance.load(std::memory_order_acquire)) return *instance;
    {
        std::lock_guard lock(SyncRoot());
        // Checked again because another thread may have created it during the wait for the lock.
        // If creation throws, the pointer stays null and the next call tries again.
        if (!g_instance.load(std::memory_order_relaxed))
            g_instance.store(MakeBackend().release(), std::memory_order_release);
    }
    return *g_instance.load(std::memory_order_acquire);
}

void GattImpl::RegisterBackend(RuntimePlatform platform, Factory factory) {
    std::lock_guard lock(SyncRoot());
    Factories()[platform] = std::move(factory);
}
