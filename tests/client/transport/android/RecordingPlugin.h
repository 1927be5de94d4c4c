/*
 * Keeps a record of plugin calls so tests can check them: Call stores the method, copied arguments
 * and the calling thread's attachment under a mutex, and readers get copies, whole or split by
 * whether the method is androidBluetoothLog.
 */
#pragma once

#include <mutex>
#include <string_view>
#include <vector>

#include "engine/android/JavaBridge.h"
#include "engine/android/JavaObject.h"
#include "tests/client/transport/android/PluginCall.h"

// The plugin singleton on the Java side: keeps every call it receives, from any thread.
class RecordingPlugin : public JavaObject {
public:
    JavaValue Call(std::string_view method, std::span<const JavaValue> arguments) override {
        std::lock_guard lock(_mutex);
        _calls.push_back({std::string(method),
                          {arguments.begin(), arguments.end()},
                          JavaBridge::IsCurrentThreadAttached()});
        return {};
    }

    std::vector<PluginCall> Calls() const {
        std::lock_guard lock(_mutex);
        return _calls;
    }

    // The calls other than log lines.
    std::vector<PluginCall> Operations() const { return Filtered(false); }
    std::vector<PluginCall> LogLines() const { return Filtered(true); }

    void Clear() {
        std::lock_guard lock(_mutex);
        _calls.clear();
    }

private:
    std::vector<PluginCall> Filtered(bool logLines) const {
        std::vector<PluginCall> kept;
        // Calls() returns a copy, so its elements can be moved from without touching the record.
        // It takes the mutex itself; locking here as well would lock a non-recursive mutex twice.
        for (PluginCall& call : Calls())
            if ((call.method == "androidBluetoothLog") == logLines) kept.push_back(std::move(call));
        return kept;
    }

    mutable std::mutex _mutex;
    std::vector<PluginCall> _calls;
};
