#pragma once

#include <atomic>
#include <memory>

#include "engine/android/JavaClass.h"
#include "tests/client/transport/android/RecordingPlugin.h"

// The plugin's Java class: its static getInstance() returns the one RecordingPlugin, or null when told to.
class RecordingPluginClass : public JavaClass {
public:
    JavaValue CallStatic(std::string_view method, std::span<const JavaValue>) override {
        if (method != "getInstance") return {};
        ++getInstanceCalls;
        if (!returnsInstance) return {};
        return std::shared_ptr<JavaObject>(instance);
    }

    std::shared_ptr<RecordingPlugin> instance = std::make_shared<RecordingPlugin>();
    std::atomic<int> getInstanceCalls{0};
    bool returnsInstance = true;
};
