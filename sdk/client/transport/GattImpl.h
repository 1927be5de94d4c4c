#pragma once

#include <functional>
#include <memory>

#include "engine/core/RuntimePlatform.h"
#include "sdk/client/transport/Gatt.h"

// Selects and owns the single backend. It is created on the first read of Instance(), from any thread,
// and lives until the process ends.
//
// Which backend: the factory registered for Application::Platform() at that first read; without one,
// AndroidGatt on the headset (RuntimePlatform::Android), WinGatt on Windows (editor and player), OsxGatt
// on macOS, UwpGatt on UWP, LinuxGatt on Linux (on the system bus) and DummyGatt elsewhere. Tests and tools
// register their factory with RegisterBackend before that first read.
class GattImpl {
public:
    using Factory = std::function<std::unique_ptr<Gatt>()>;

    GattImpl() = delete;

    static Gatt& Instance();

    // Replaces the factory for that platform; no effect once the backend exists.
    static void RegisterBackend(RuntimePlatform platform, Factory factory);
};
